#include "laws/vqmRecallListControlLaw.h"

namespace TQ2 {

VexString vqmRecallListControlLaw::format(
    const float& value, const float&, const float&, bool, bool, const ControlLawStringFormat&) const
{
    if (value == 25)
        return "All Presets";
    return "1 to " + std::to_string(doubleToInteger<long long>(value, true) + 1);
}

float vqmRecallListControlLaw::parse(const VexString& text) const
{
    if (text == "All Presets")
        return 25;
    // "1 to n" is n - 1; a typed number alone (shorter than "1 to ") counts
    // the same way.
    double number = 0.0;
    const std::string digits = text.size() < 5 ? std::string(text) : text.substr(5);
    const char* p = digits.data();
    extractDouble(p, p + digits.size(), number);
    return static_cast<float>(number - 1);
}

} // namespace TQ2
