#include "ProcessWideState.h"

#include "FileService.h"
#include "core/SecretStore.h"
#include "presets/Preset.h"

namespace Vorp {

void ProcessWideState::forget()
{
    FileService::forgetMadeFolders();
    SecretStore::forgetShared();
    Preset::forgetReportedLists();
}

} // namespace Vorp
