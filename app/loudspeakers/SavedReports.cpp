#include "SavedReports.h"

namespace Vorp {

namespace {

const char* const linkKeys[] = { "lanBusXLR1", "lanBusXLR2", "lanBusRCA" };
const QString presentKey = QStringLiteral("deviceStatus");
const QString addressKey = QStringLiteral("vexlinkAddress");

} // namespace

void SavedReports::restore(const QVariantMap& entry)
{
    Links links;
    for (std::size_t i = 0; i < links.size(); ++i)
        links[i] = entry.value(QLatin1String(linkKeys[i])).toString();
    m_links = links;
    m_present = entry.value(presentKey).toBool();
    m_address = entry.value(addressKey).toInt();
}

void SavedReports::settle(const Links& links, bool present, int address)
{
    if (!m_links)
        m_links = links;
    if (!m_present)
        m_present = present;
    if (!m_address)
        m_address = address;
}

bool SavedReports::takeFound(const Links& heard)
{
    // A loudspeaker that has no place yet keeps what it reports as it takes one.
    if (!m_links)
        return false;
    bool changed = false;
    Links& links = *m_links;
    for (std::size_t i = 0; i < links.size(); ++i) {
        if (heard[i].isEmpty() || heard[i] == links[i])
            continue;
        links[i] = heard[i];
        changed = true;
    }
    return changed;
}

void SavedReports::setLink(std::size_t input, const QString& link)
{
    if (m_links && input < m_links->size())
        (*m_links)[input] = link;
}

void SavedReports::write(QVariantMap& entry) const
{
    if (m_links) {
        for (std::size_t i = 0; i < m_links->size(); ++i) {
            const QString key = QLatin1String(linkKeys[i]);
            // In place of the live ones, which the entry holds already.
            if (entry.contains(key))
                entry.insert(key, (*m_links)[i]);
        }
    }
    if (m_present)
        entry.insert(presentKey, *m_present);
    if (!m_address)
        return;
    // As the live address is written: only a node's.
    if (*m_address != 0)
        entry.insert(addressKey, *m_address);
    else
        entry.remove(addressKey);
}

} // namespace Vorp
