// Text into the update feed's reader and the choice of the newest revision:
// a revision chosen has a valid version and a permitted address.
#include "QtFuzzApplication.h"

#include "core/Endpoints.h"
#include "updates/ApplicationUpdater.h"
#include "updates/UpdateFeed.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QuillonFuzz::ensureApplication();
    const QByteArray feed(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const std::optional<QStringList> revisions = UpdateFeed::revisions(feed,
        { QStringLiteral("Corvane"), QStringLiteral("Quillon"), QStringLiteral("Quillon"), QStringLiteral("0x1"),
            UpdateFeed::ownPlatform });
    if (!revisions)
        return 0;
    const ApplicationUpdater::Revision latest = ApplicationUpdater::latestRevision(*revisions, QStringLiteral("1.1.3"));
    if (!latest.url.isEmpty()
        && (!ApplicationUpdater::isVersionText(latest.version)
            || !Vorp::Endpoints::isPermitted(QUrl(latest.url, QUrl::StrictMode))))
        std::abort();
    return 0;
}
