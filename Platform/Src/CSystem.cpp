/*
 * Answers locale, current player and cheat questions from the CSystemData singleton; cheats are on
 * exactly when developer mode is.
 */
#include "CSystem.h"

#include "CSystemData.h"

namespace Zuq {

Glib::ustring CSystem::GetLocale()
{
    return CSystemData::Instance()->GetLocale();
}

int CSystem::GetCurrentPlayerID()
{
    return CSystemData::Instance()->GetCurrentPlayer();
}

bool CSystem::AreCheatsEnabled()
{
    return CSystemData::Instance()->IsDeveloper();
}

} // namespace Zuq
