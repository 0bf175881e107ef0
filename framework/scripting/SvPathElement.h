#pragma once

#include "scripting/ConsolePathElement.h"
#include "scripting/ConsoleSubscriptionKey.h"
#include "values/LocalSVAddress.h"

#include <cstdint>
#include <string>

namespace TQ2 {

// One state variable.
class SvPathElement final : public ConsolePathElement
{
public:
    SvPathElement() = default;
    // Keeps only the device id, the name and the address.
    SvPathElement(const SvPathElement& other);
    // Resolves the text on the console. Throws the ConsoleException of the
    // resolution, and std::bad_cast when the path names something else.
    SvPathElement(Console& console, const std::string& text);

    virtual void assign(const LocalSVAddress& address, const VexString& name, ConsolePathElement* parent,
        Console* console, std::uint32_t deviceId);
    void copyTo(ConsolePath& path) const override;
    void get(const VexString& path, bool asynchronous, VexString& reply, const VexString& format) override;
    bool set(const VexString& value) override;
    void acknowledge(const VexString& path) override;
    bool bump(const VexString& amount) override;
    void subscribe(const VexString& path, bool throttled, const VexString& format) override;
    void unsubscribe(const VexString& path) override;
    bool lock(const VexString& lockName) override;
    void unlock(const VexString& lockName) override;
    void getChild(const VexString& token, ConsolePath& path) override;
    void listChildren(std::vector<VexString>& names, std::vector<VexString>& values) override;
    const LocalSVAddress& getAddress() const { return m_address; }

private:
    ConsoleSubscriptionKey key() const;

    LocalSVAddress m_address;
};

} // namespace TQ2
