#pragma once
// Reads a store's hours text: ranges separated by ",", each hour:minute, a dash ("-" or "–")
// and hour:minute, whole numbers with blanks allowed around them. A time is 0-23:0-59; the end
// may also be 24:00, the midnight that ends the day, and an end at or before its start runs
// into the next day. Each range says whether it is well formed; what a blank text or "Closed"
// means is for the caller to decide.
#include <string>
#include <string_view>
#include <vector>

namespace Orvalis::Database::Models {

class OpenHours {
public:
    struct Range {
        std::string text;       // the piece as it stood, trimmed
        bool wellFormed = false;
        int startMinute = 0;    // minutes after the day's midnight
        int endMinute = 0;      // after the same midnight: past 1440 for a range into the next day
    };

    std::vector<Range> ranges;  // the non-blank pieces in order

    static OpenHours Parse(std::string_view text);

    // At least one range, and every one well formed.
    bool AllWellFormed() const;
    // The latest end among the well-formed ranges, in minutes after the day's midnight; -1 with none.
    int LatestEndMinute() const;

    // A clock time "H:M" (blanks allowed), in minutes; -1 when it is not one. `dayEnd` also accepts 24:00.
    static int ParseTime(std::string_view text, bool dayEnd);
};

}  // namespace Orvalis::Database::Models
