#pragma once

#include "shell/ApplicationState.h"

namespace Vorp {

// Keeps the application state's modified flag across an adoption or a match.
class DirtyFlagKeeper
{
public:
    explicit DirtyFlagKeeper(ApplicationState* state)
        : m_state(state)
        , m_dirty(state != nullptr && state->modelDirty())
    { }
    ~DirtyFlagKeeper()
    {
        if (m_state != nullptr)
            m_state->setDirty(m_dirty);
    }
    DirtyFlagKeeper(const DirtyFlagKeeper&) = delete;
    DirtyFlagKeeper& operator=(const DirtyFlagKeeper&) = delete;

private:
    ApplicationState* m_state;
    bool m_dirty;
};

} // namespace Vorp
