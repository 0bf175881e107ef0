/*
 * Declares the element for a single attribute, which becomes usable once assign has given it an
 * address and a name; it can be assigned again for another attribute.
 */
#pragma once

#include "scripting/ConsolePathElement.h"
#include "scripting/ConsoleSubscriptionKey.h"
#include "values/LocalAttributeAddress.h"

#include <cstdint>

namespace TQ2 {

// One attribute of an object; named by what the device calls it.
class AtPathElement final : public ConsolePathElement
{
public:
    virtual void assign(
        const LocalAttributeAddress& address, ConsolePathElement* parent, Console* console, std::uint32_t deviceId);
    void copyTo(ConsolePath& path) const override;
    void get(const VexString& path, bool asynchronous, VexString& reply, const VexString& format) override;
    bool set(const VexString& value) override;
    void subscribe(const VexString& path, bool throttled, const VexString& format) override;
    void unsubscribe(const VexString& path) override;
    const LocalAttributeAddress& getAddress() const { return m_address; }

private:
    // Identifies the subscription by object, device and attribute id, so the path text plays no
    // part in finding it.
    ConsoleSubscriptionKey key() const;

    LocalAttributeAddress m_address;
};

} // namespace TQ2
