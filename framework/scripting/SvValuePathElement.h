/*
 * Declares the path element for one view of a state variable together with the codes that tell the
 * views apart. The code is stored next to the variable's address, and copyTo hands both on, so a
 * copied path shows the same view.
 */
#pragma once

#include "scripting/ConsolePathElement.h"
#include "scripting/ConsoleSubscriptionKey.h"
#include "values/LocalSVAddress.h"

#include <cstdint>

namespace TQ2 {

// One view of a state variable, or of every state variable of an object.
class SvValuePathElement final : public ConsolePathElement
{
public:
    // The numbers index the name table in the implementation and go into subscription keys, so a
    // new view needs a name at the matching place.
    enum View
    {
        Value = 0,
        Text = 1,
        Display = 2,
        Percent = 3,
        Raw = 4,
        AllViews = 5,
        Min = 6,
        Max = 7,
        Enabled = 8,
        Step = 9,
        Type = 10,
        Sensor = 11,
        // From here on the codes are the first six shifted by 12: EverySvText is 12 + 1 = 13 and
        // EverySvAll is 12 + 5 = 17.
        EverySv = 12,
        EverySvText = 13,
        EverySvAll = 17
    };
    virtual void assign(
        const LocalSVAddress& address, int view, ConsolePathElement* parent, Console* console, std::uint32_t deviceId);
    int getView() const { return m_view; }
    void copyTo(ConsolePath& path) const override;
    void get(const VexString& path, bool asynchronous, VexString& reply, const VexString& format) override;
    bool set(const VexString& value) override;
    void acknowledge(const VexString& path) override;
    bool bump(const VexString& amount) override;
    void subscribe(const VexString& path, bool throttled, const VexString& format) override;
    void unsubscribe(const VexString& path) override;
    const LocalSVAddress& getAddress() const { return m_address; }

private:
    ConsoleSubscriptionKey key() const;

    LocalSVAddress m_address;
    // Holds a View code. The values 14 to 16 have no enumerator, but assign has names for them
    // too.
    int m_view = Value;
};

} // namespace TQ2
