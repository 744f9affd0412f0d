// The value parsers: decimal, ISO date-time and GUID texts. Whatever one accepts, its own
// text form must parse back to the same value and print the same again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/json/DateTime.hpp"
#include "engine/json/Decimal.hpp"
#include "engine/json/Guid.hpp"
#include "fuzz/FuzzCheck.hpp"

using namespace Engine;

// Hands the same bytes to three parsers in turn. A text that one of them refuses just skips its
// block, so a single input can exercise none, one or several of them.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    if (auto d = Decimal::Parse(text)) {
        const std::string printed = d->ToString();
        auto again = Decimal::Parse(printed);
        // The next line dereferences again, so this check has to come first and relies on Fail not
        // returning.
        if (!again) FuzzCheck::Fail("decimal text does not parse back", std::string(text), printed);
        if (!(*again == *d)) FuzzCheck::Fail("decimal changes value through its text", std::string(text), printed);
        // Equal values could still print differently, as 1.5 and 1.50 might, so the text is
        // compared as well as the value.
        FuzzCheck::Same("decimal text is not stable", printed, again->ToString());
        // Rounding may drop digits, so for 0 to 4 places the result only has to parse, not to
        // equal the original.
        for (int places = 0; places <= 4; ++places) {
            const std::string rounded = d->ToString(places);
            if (!Decimal::Parse(rounded)) FuzzCheck::Fail("rounded decimal text does not parse", printed, rounded);
        }
    }

    if (auto t = DateTime::ParseIso(text)) {
        const std::string printed = t->ToIsoString();
        auto again = DateTime::ParseIso(printed);
        if (!again) FuzzCheck::Fail("date-time text does not parse back", std::string(text), printed);
        // Kind is compared too, because equal ticks alone would hide a change of kind.
        if (again->Ticks() != t->Ticks() || again->Kind() != t->Kind())
            FuzzCheck::Fail("date-time changes through its text", std::string(text), printed);
        FuzzCheck::Same("date-time text is not stable", printed, again->ToIsoString());
        (void)t->ToString("dddd dd MMMM yyyy hh:mm:ss.fffffff tt K");
    }

    if (auto g = Guid::Parse(text)) {
        const std::string printed = g->ToString();
        auto again = Guid::Parse(printed);
        if (!again || !(*again == *g)) FuzzCheck::Fail("GUID changes through its text", std::string(text), printed);
        // 32 hex digits and 4 hyphens make 36.
        if (printed.size() != 36) FuzzCheck::Fail("GUID text is not 36 characters", printed);
    }
    return 0;
}
