/*
 * Registers the GUI's element, layer and text classes, then the GUIStyle script field; only the
 * layer brings class-wide set-up and clean-up functions.
 */
#include "Gui/GuiClasses.h"

#include "Gui/GUIElement.h"
#include "Gui/GUILayer.h"
#include "Gui/GUIStyleScriptField.h"
#include "Gui/GUIText.h"
#include "Objects/ClassRegistry.h"

void RegisterGuiClasses()
{
    RegisterObjectClass<GUIElement>();
    RegisterObjectClass<GUILayer>({.initialize = GUILayer::InitializeClass, .cleanUp = GUILayer::CleanupClass});
    RegisterObjectClass<GUIText>();
    RegisterGUIStyleScriptField();
}
