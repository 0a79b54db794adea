/*
 * Reads command-line values strictly, checking the shape of the text before converting it. The
 * output may already be changed when a reader returns false, so it counts only after true.
 */
#include "tools/common/value_readers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qor {

namespace {

constexpr int ChannelLimit = 32;
constexpr double SecondsLimit = 1e7;

bool Digits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// Plain seconds: digits with at most one point.
bool ReadSeconds(const std::string& text, double& seconds) {
    // strtod would also take leading blanks, signs, "inf" and "nan"; none of them begins with a
    // digit or a point.
    if (text.empty() || !((text[0] >= '0' && text[0] <= '9') || text[0] == '.')) return false;
    char* end = nullptr;
    seconds = std::strtod(text.c_str(), &end);
    return *end == '\0' && std::isfinite(seconds) && seconds <= SecondsLimit;
}

}  // namespace

bool ReadChannelList(const std::string& text, uint32_t& mask) {
    mask = 0;
    size_t at = 0;
    // Running up to and including size gives an empty last item for "" and "1,", which Digits
    // refuses.
    while (at <= text.size()) {
        const size_t comma = std::min(text.find(',', at), text.size());
        const std::string item = text.substr(at, comma - at);
        const size_t dash = item.find('-');
        const std::string first = item.substr(0, dash);
        const std::string last = dash == std::string::npos ? first : item.substr(dash + 1);
        // Two digits at most keep stoi in range. In "1-2-3" the part after the first dash is
        // "2-3", which is refused.
        if (!Digits(first) || !Digits(last) || first.size() > 2 || last.size() > 2) return false;
        const int low = std::stoi(first);
        const int high = std::stoi(last);
        if (low < 1 || high > ChannelLimit || low > high) return false;
        // "5-8" sets bits 4 to 7, that is 0xF0.
        for (int channel = low; channel <= high; ++channel) mask |= 1u << (channel - 1);
        at = comma + 1;
    }
    return true;
}

bool ReadTimeSeconds(const std::string& text, double& seconds) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return ReadSeconds(text, seconds);
    const std::string minutes = text.substr(0, colon);
    const std::string rest = text.substr(colon + 1);
    double restSeconds = 0;
    // Seconds after a colon need two digits below 60: "1:05" passes, "1:5" and "1:60" do not.
    const bool shaped = Digits(minutes) && minutes.size() <= 6 && rest.size() >= 2 &&
                        rest[0] >= '0' && rest[0] <= '5' && rest[1] >= '0' && rest[1] <= '9' &&
                        (rest.size() == 2 || rest[2] == '.');
    if (!shaped || !ReadSeconds(rest, restSeconds)) return false;
    // "1:23.5" gives 1 * 60 + 23.5 = 83.5. Six digits of minutes can exceed the limit, hence the
    // check that follows.
    seconds = std::stod(minutes) * 60 + restSeconds;
    return seconds <= SecondsLimit;
}

}  // namespace qor
