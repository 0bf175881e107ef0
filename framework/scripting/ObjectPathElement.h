#pragma once

#include "scripting/ConsolePathElement.h"
#include "values/LocalObjectAddress.h"

#include <cstdint>
#include <string>

namespace TQ2 {

// A processing object below a VD.
class ObjectPathElement : public ConsolePathElement
{
public:
    ObjectPathElement() = default;
    // Keeps only the device id, the name and the address: the parent and
    // console of the original are not followed.
    ObjectPathElement(const ObjectPathElement& other);
    // Resolves the text on the console; a path that ends at a VD gives the
    // VD's address with object id 0. Throws the ConsoleException of the
    // resolution, and std::bad_cast when the path names something else.
    ObjectPathElement(Console& console, const std::string& text);

    virtual void assign(const LocalObjectAddress& address, const VexString& name, ConsolePathElement* parent,
        Console* console, std::uint32_t deviceId);
    void copyTo(ConsolePath& path) const override;
    void getChild(const VexString& token, ConsolePath& path) override;
    void listChildren(std::vector<VexString>& names, std::vector<VexString>& values) override;
    const LocalObjectAddress& getAddress() const { return m_address; }

private:
    LocalObjectAddress m_address;
};

} // namespace TQ2
