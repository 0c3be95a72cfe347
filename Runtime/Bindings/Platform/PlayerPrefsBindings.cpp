// The internal calls of VeltoEngine.PlayerPrefs. With no store open, nothing is kept and every key is missing.
#include "Bindings/InternalCallTable.h"
#include "Platform/PlayerPreferences.h"
#include "Platform/PreferencesStore.h"
#include "Scripting/ScriptingStrings.h"

namespace
{
// False tells the managed side that nothing was kept. True means that the store took the value,
// not that it has been written out, which is the work of TrySave.
bool PlayerPrefs_TrySetInt(MonoString* key, int value)
{
    // Every call asks for the store afresh instead of holding on to it, so a store opened later is
    // picked up by the next call.
    PreferencesStore* store = GetPlayerPreferences();
    if (store == nullptr)
        return false;
    store->SetInt(ScriptingStringToStdString(key), value);
    return true;
}

// Keeps the same contract as the int setter: false only when no store is open.
bool PlayerPrefs_TrySetFloat(MonoString* key, float value)
{
    PreferencesStore* store = GetPlayerPreferences();
    if (store == nullptr)
        return false;
    store->SetFloat(ScriptingStringToStdString(key), value);
    return true;
}

// The doubled Set is part of the name registered in the table below, so the managed declaration
// has to spell it the same way.
bool PlayerPrefs_TrySetSetString(MonoString* key, MonoString* value)
{
    PreferencesStore* store = GetPlayerPreferences();
    if (store == nullptr)
        return false;
    store->SetString(ScriptingStringToStdString(key), ScriptingStringToStdString(value));
    return true;
}

// The default serves two cases: it is returned here when no store is open, and handed to the store
// for a key it lacks. With a default of 3 and no store, the script gets 3.
int PlayerPrefs_GetInt(MonoString* key, int defaultValue)
{
    PreferencesStore* store = GetPlayerPreferences();
    return store != nullptr ? store->GetInt(ScriptingStringToStdString(key), defaultValue) : defaultValue;
}

float PlayerPrefs_GetFloat(MonoString* key, float defaultValue)
{
    PreferencesStore* store = GetPlayerPreferences();
    return store != nullptr ? store->GetFloat(ScriptingStringToStdString(key), defaultValue) : defaultValue;
}

MonoString* PlayerPrefs_GetString(MonoString* key, MonoString* defaultValue)
{
    PreferencesStore* store = GetPlayerPreferences();
    // Converted before the store is consulted, because both outcomes need it. The result is built
    // from native text either way, so a script that gets its default back gets a new string with
    // the same text, not the object it passed in.
    const std::string fallback = ScriptingStringToStdString(defaultValue);
    return ScriptingStringNew(store != nullptr ? store->GetString(ScriptingStringToStdString(key), fallback)
                                               : fallback);
}

// False covers both a missing key and a missing store; a script cannot tell them apart from this
// call.
bool PlayerPrefs_HasKey(MonoString* key)
{
    PreferencesStore* store = GetPlayerPreferences();
    return store != nullptr && store->HasKey(ScriptingStringToStdString(key));
}

// Without a store there is nothing to delete, so the call does nothing and reports nothing, unlike
// the setters.
void PlayerPrefs_DeleteKey(MonoString* key)
{
    if (PreferencesStore* store = GetPlayerPreferences())
        store->DeleteKey(ScriptingStringToStdString(key));
}

void PlayerPrefs_DeleteAll()
{
    if (PreferencesStore* store = GetPlayerPreferences())
        store->DeleteAll();
}

// Null when the store was written (or none is open), else what failed and why; the values stay in memory.
MonoString* PlayerPrefs_TrySave()
{
    if (SavePlayerPreferences())
        return nullptr;
    // Saving counts as done when no store is open, so a failure implies an open store and the
    // pointer is used without a check.
    return ScriptingStringNew(GetPlayerPreferences()->GetSaveError());
}

const InternalCallTable kPlayerPrefsCalls("VeltoEngine.PlayerPrefs",
                                          {
                                              INTERNAL_CALL("TrySetInt", PlayerPrefs_TrySetInt),
                                              INTERNAL_CALL("TrySetFloat", PlayerPrefs_TrySetFloat),
                                              INTERNAL_CALL("TrySetSetString", PlayerPrefs_TrySetSetString),
                                              INTERNAL_CALL("GetInt", PlayerPrefs_GetInt),
                                              INTERNAL_CALL("GetFloat", PlayerPrefs_GetFloat),
                                              INTERNAL_CALL("GetString", PlayerPrefs_GetString),
                                              INTERNAL_CALL("HasKey", PlayerPrefs_HasKey),
                                              INTERNAL_CALL("DeleteKey", PlayerPrefs_DeleteKey),
                                              INTERNAL_CALL("DeleteAll", PlayerPrefs_DeleteAll),
                                              INTERNAL_CALL("TrySave", PlayerPrefs_TrySave),
                                          });
} // namespace
