/*
 * Hands the same speakers mode model to each of the six member groups.
 */
#include "Groups.h"

namespace Vorp {

Groups::Groups(SpeakersModeModel* parent)
    : m_system(parent)
    , m_mainsLeft(parent)
    , m_mainsRight(parent)
    , m_subsLeft(parent)
    , m_subsRight(parent)
    , m_monitors(parent)
{ }

} // namespace Vorp
