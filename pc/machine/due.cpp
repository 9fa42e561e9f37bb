// The registry of due moments (see due.h).
#include "pc/machine/due.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pc::core {

namespace {

// Built on first use, so parts may register from their static objects.
std::vector<const DueMoment*>& registered() {
    static std::vector<const DueMoment*> moments;
    return moments;
}

double earliest(bool exact_only) {
    double due = HUGE_VAL;
    for (const DueMoment* m : registered())
        if (!exact_only || m->landing() == Landing::exact) due = std::min(due, m->next());
    return due;
}

}  // namespace

DueMoment::DueMoment(std::function<double()> next, Landing landing)
    : next_(std::move(next)), landing_(landing) {
    registered().push_back(this);
}

// The registry is complete before the first moment's constructor ends, so at exit it outlives
// static moments and this erase still finds it.
DueMoment::~DueMoment() {
    auto& moments = registered();
    moments.erase(std::remove(moments.begin(), moments.end(), this), moments.end());
}

double next_due_ms() {
    return earliest(false);
}

double next_exact_due_ms() {
    return earliest(true);
}

double next_landing_after(double after) {
    double landing = HUGE_VAL;
    for (const DueMoment* m : registered()) {
        double t = m->next();
        // Tested before rounding: with after = 100.5, a moment at 100.3 is skipped although it
        // would round up to 101.
        if (!(t > after)) continue;
        // Rounding precedes the minimum, so order can change: after 100, a next_tick moment at
        // 100.3 lands at 101, behind an exact one at 100.6.
        if (m->landing() == Landing::next_tick) t = std::ceil(t);
        landing = std::min(landing, t);
    }
    return landing;
}

}  // namespace pc::core
