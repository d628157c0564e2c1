// CDocSecurPropPage's neighbour: the application's profile, where the password key is kept.
#include "DocSecurPropPage.h"
#include "Leafmark.h"
#include "UtilFn.h"

BOOL CDocSecurPropPage::ReadStoredKey(BYTE* key, int size)
{
    DEF_TRY("CDocSecurPropPage::ReadStoredKey")
        CLeafmarkApp* app = GetLeafmarkApp();
        return app && app->GetProfileData("Settings", "PasswordKey", key, size, HKEY_CURRENT_USER);
    DEF_CATCH(FALSE)
}

BOOL CDocSecurPropPage::WriteStoredKey(const BYTE* key, int size)
{
    DEF_TRY("CDocSecurPropPage::WriteStoredKey")
        CLeafmarkApp* app = GetLeafmarkApp();
        return app && app->WriteProfileData("Settings", "PasswordKey", key, size, HKEY_CURRENT_USER);
    DEF_CATCH(FALSE)
}
