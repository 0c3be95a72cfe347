// A script field of type GUIStyle or RectOffset (or an array of them, as a skin's custom styles) is stored through the
// native record's transfer. Registered with the GUI's classes.
#pragma once

void RegisterGUIStyleScriptField();
