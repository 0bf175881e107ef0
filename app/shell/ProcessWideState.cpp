/*
 * Clears the process-wide state by having each class that holds some of it drop its own share, one
 * after another.
 */
#include "ProcessWideState.h"

#include "FileService.h"
#include "core/FileProblems.h"
#include "core/SecretStore.h"
#include "presets/Preset.h"
#include "updates/AppAnalytics.h"

namespace Vorp {

void ProcessWideState::forget()
{
    FileService::forgetMadeFolders();
    SecretStore::forgetShared();
    FileProblems::forgetShared();
    Preset::forgetReportedLists();
    AppAnalytics::forgetShared();
}

} // namespace Vorp
