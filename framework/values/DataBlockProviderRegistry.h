#pragma once

#include <map>
#include <string>

namespace TQ2 {

class DataBlockProvider;

// Named providers; the registry owns none of them.
class DataBlockProviderRegistry
{
public:
    // Throws "Provider already exists" for a name already taken.
    void addProvider(const std::string& name, DataBlockProvider* provider);
    void removeProvider(const std::string& name);
    bool hasProvider(const std::string& name) const;
    // Throws "Data provider does not exist : " and the name when there is none.
    DataBlockProvider* getProvider(const std::string& name) const;

private:
    std::map<std::string, DataBlockProvider*> m_providers;
};

} // namespace TQ2
