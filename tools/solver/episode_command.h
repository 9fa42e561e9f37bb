// qp6 check-episode: the level maker's verdict on a whole episode.
#pragma once

#include "tools/qp6/commands.h"

namespace qp6solve {

int check_episode(const qp6tool::Arguments& args);  // qp6 check-episode DIR [--limit STATES]

}  // namespace qp6solve
