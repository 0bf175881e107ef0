#pragma once

#include "laws/ControlLawStringFormat.h"
#include "objects/ObjectCallback.h"
#include "scripting/ConsoleSubscriptionKey.h"

#include <cstdint>
#include <string>

namespace TQ2 {

class Console;

// Turns the changes a console listens to into update lines for the
// console's output: subscriptions of an SV, a view, every SV of an object or
// an object attribute, and one-shot asynchronous gets.
class ConsoleCallback : public ObjectCallback
{
public:
    // An SV, one of its views, or (view codes 12 to 17) every SV of the
    // object and of the objects below it.
    ConsoleCallback(Console* console, const std::string& path, const LocalObjectAddress& address,
        std::uint32_t deviceId, std::uint16_t svId, std::int32_t viewCode, bool throttled, bool setLines, bool oneShot,
        bool changesOnly);
    // An object attribute, of the object or of an object below it.
    ConsoleCallback(Console* console, const std::string& path, const LocalObjectAddress& address,
        std::uint32_t deviceId, std::uint16_t attributeId, bool throttled, bool setLines, bool oneShot);
    ~ConsoleCallback() override;

    void onSVChange(VexObject* origin, SVBase* sv, bool changed, const GlobalAddress& requester) override;
    void onSVAttributeChange(
        VexObject* origin, SVBase* sv, std::uint16_t attribute, const GlobalAddress& requester) override;
    void onAttributeChange(VexObject* origin, AttributeBase* attribute, const GlobalAddress& requester) override;
    ObjectCallbackOwner* getOwner() const override;
    VexString getDescription() const override { return "Console callback " + m_path; }
    bool isSvFiltered() const override { return m_svForm && m_key.viewCode < 12; }
    std::uint16_t getSvId() const override { return m_key.svId; }

    const ConsoleSubscriptionKey& getSubscriptionKey() const { return m_key; }
    const std::string& getPath() const { return m_path; }
    bool isThrottled() const { return m_throttled; }
    bool isBusy() const { return m_busy; }
    void setFormat(const ControlLawStringFormat& format) { m_format = format; }
    // The acknowledgement of a throttled subscription: the held line goes
    // out now, or with none held the next change goes out at once.
    void sendHeld();

private:
    bool qualifies(VexObject* origin, SVBase* sv) const;
    void appendLine(VexObject* origin, SVBase* sv);
    void send();
    void appendObjectPath(VexObject* object);

    ControlLawStringFormat m_format;
    Console* m_console;
    std::string m_path;
    ConsoleSubscriptionKey m_key;
    bool m_svForm;
    std::string m_held;
    std::string m_line;
    bool m_busy = false;
    bool m_throttled;
    bool m_setLines;
    bool m_oneShot;
    bool m_changesOnly;
};

} // namespace TQ2
