// qp6 check-episode DIR: whether an episode's folder is one the game plays,
// qp6 check's verdict on each of its levels, and whether its map joins every
// entrance to the start whatever order the levels are done in.
#include "tools/solver/episode_command.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/episode.h"
#include "tools/solver/check_command.h"

namespace qp6solve {

int check_episode(const qp6tool::Arguments& args) {
    std::string folder;
    qp6tool::Arguments check_args;
    bool usage_ok = true;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--limit" && i + 1 < args.size()) {
            check_args = {args[i], args[i + 1]};
            ++i;
        } else if (folder.empty()) {
            folder = args[i];
        } else {
            usage_ok = false;
        }
    }
    if (!usage_ok || folder.empty()) {
        std::fputs("usage: qp6 check-episode DIR [--limit STATES]\n", stderr);
        return check_unreadable;
    }
    common::Episode episode;
    std::string problem;
    if (!common::read_episode(folder, episode, problem)) {
        std::fprintf(stderr, "qp6 check-episode: %s\n", problem.c_str());
        return check_unreadable;
    }

    // The worst verdict wins: a level that cannot be completed or a map
    // that strands the figure (1) over no verdict (3) over solvable (0).
    int status = check_solvable;
    auto worse = [&](int s) {
        if (s == check_unsolvable || status == check_unsolvable)
            status = check_unsolvable;
        else
            status = std::max(status, s);
    };
    for (int n = 1; n <= episode.levels; ++n) {
        qp6tool::Arguments one{episode.level_files[static_cast<std::size_t>(n)]};
        one.insert(one.end(), check_args.begin(), check_args.end());
        worse(check(one));
    }
    const std::vector<std::string> route = common::map_route_problems(episode);
    if (route.empty()) {
        std::printf("%s: every entrance can be reached from the start, in any order\n",
                    episode.map_file.c_str());
    } else {
        for (const std::string& line : route) std::printf("%s\n", line.c_str());
        worse(check_unsolvable);
    }
    const char* verdict = status == check_solvable     ? "can be played to its end"
                          : status == check_no_verdict ? "has a level without a verdict"
                                                       : "cannot be played to its end";
    std::printf("%s: an episode of %d level%s; it %s\n", folder.c_str(), episode.levels,
                episode.levels == 1 ? "" : "s", verdict);
    return status;
}

}  // namespace qp6solve
