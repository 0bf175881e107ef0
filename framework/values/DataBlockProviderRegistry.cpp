/*
 * Maps names to provider pointers without ever deleting a provider, so whoever registers one must
 * keep it alive until it is removed.
 */
#include "values/DataBlockProviderRegistry.h"

#include "values/TQ2Exception.h"

namespace TQ2 {

void DataBlockProviderRegistry::addProvider(const std::string& name, DataBlockProvider* provider)
{
    // emplace leaves an existing entry alone, so the first provider stays registered when this
    // throws.
    if (!m_providers.emplace(name, provider).second)
        throw TQ2Exception("Provider already exists");
}

void DataBlockProviderRegistry::removeProvider(const std::string& name)
{
    // An unknown name is ignored.
    m_providers.erase(name);
}

bool DataBlockProviderRegistry::hasProvider(const std::string& name) const
{
    return m_providers.count(name) != 0;
}

DataBlockProvider* DataBlockProviderRegistry::getProvider(const std::string& name) const
{
    const auto found = m_providers.find(name);
    if (found == m_providers.end())
        throw TQ2Exception("Data provider does not exist : " + name);
    return found->second;
}

} // namespace TQ2
