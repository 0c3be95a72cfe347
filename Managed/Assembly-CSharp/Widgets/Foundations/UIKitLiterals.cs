// The toolkit's literal texts that more than one of its classes, or its shaders, must agree on. Each is defined here
// once.
public static class UIKitLiterals
{
    // The widget shaders' names: a base shader "Widgets/X" has the clipping forms "Widgets/X (HardClip)" and
    // "Widgets/X (SoftClip)" (Content/Shaders/Widgets).
    public const string kHardClipSuffix = " (HardClip)";
    public const string kSoftClipSuffix = " (SoftClip)";
    public const string kDepthShaderName = "Widgets/Depth";
    // The soft clip's edge sharpness: the clip half size over the feather, for x and y.
    public const string kClipSharpnessProperty = "_ClipSharpness";
    // A shader whose name holds this expects colours already multiplied by their alpha.
    public const string kPremultipliedShaderMark = "Premultiplied";

    public const string kFirstBatchMeshName = "Widget batch A for ";
    public const string kSecondBatchMeshName = "Widget batch B for ";
    public const string kBatchObjectPrefix = "_UIDrawBatch [";
    public const string kBatchObjectSuffix = "]";
    public const string kBadBatchBuffersError = "Widget batch buffers disagree; vertices: ";
    public const string kBatchTooLargeError = "Too many vertices for one widget batch: ";

    public const string kLayerMismatchWarning =
        "A widget's layer differs from its panel's; it takes the panel's layer, which its camera draws: ";
    public const string kUpdateManagerName = "_UpdateManager";
    public const string kNullBroadcastArgumentError = "A broadcast to the screen roots was given no argument";

    // The path separator of data files and hierarchy paths, and what wraps a hierarchy path.
    public const string kPathSeparator = "/";
    public const string kHierarchyPathDelimiter = "\"";
    public const string kEffectsVolumeKey = "UIKitEffectsVolume";
    // What a type's display name leaves out at its start: the toolkit's prefix, or else the engine's namespace.
    public const string kKitTypePrefix = "UI";
    public const string kEngineTypePrefix = "VeltoEngine.";

    // Text: fonts, labels, input fields and languages.
    public const string kInvalidFontError = "A font with no glyphs and no engine font cannot print";
    // Requested to find a dynamic font's baseline; it must hold "j".
    public const string kBaselineProbeText = "j";
    public const string kPasswordMask = "*";
    // What a label prints for a character its font cannot: the replacement character, or a question mark in a font
    // without it.
    public const char kReplacementMark = '\uFFFD';
    public const string kReplacementMarkText = "\uFFFD";
    public const char kPlainReplacementMark = '?';
    public const string kCaretText = "|";
    public const string kLineBreakText = "\n";
    public const string kStartingLanguage = "English";
    public const string kLanguageTableObjectName = "_LanguageTable";
    public const string kLanguageKey = "UIKitLanguage";
    // A key with this suffix is looked up before the key itself.
    public const string kLanguageKeySuffix = " (Mobile)";
    public const string kLanguageCommentPrefix = "//";
    // Written in a language file where its text breaks the line.
    public const string kLanguageLineBreakEscape = "\\n";
    public const string kLanguageChangedMessage = "OnLanguageChanged";
    public const string kInputChangedMessage = "OnInputChanged";
    public const string kSubmitMessage = "OnWidgetSubmit";
    // Sprites: the name of a new sprite record, and what the atlas, the sprite widget and the texture widget log.
    public const string kDefaultSpriteName = "Sprite";
    public const string kAtlasUnitWithoutTextureError = "An atlas cannot change its unit without a material and a texture";
    public const string kFirstSpriteUnusableError = " has a first sprite that cannot be used";
    public const string kReplacementCycleError = "An atlas replacement that would lead back to the atlas is refused";
    public const string kTinyTileWarning = "Tiles too small to draw on ";
    public const string kTinyTileWarningEnd = ": drawn at a hundredth of the widget";
    public const string kTextureWidgetShaderName = "Widgets/Unlit Colored";
    // Motion.
    public const string kNoAudioSourceError = "A volume tween found no audio source on its object or below it";
    // Interaction: toggles, triggers, menus and stored choices.
    public const string kActivateMessage = "OnWidgetActivate";
    public const string kChoiceChangedMessage = "OnChoiceChanged";
    public const string kChoiceMenuObjectName = "Choice Menu";
    public const string kStoredChoicePrefix = "UIKitChoice.";
    public const string kNothingToTintWarning = " has no widget, renderer or light to tint";
    public const string kSnapNeedsScrollerWarning = " needs a ";
    public const string kSnapNeedsScrollerWarningEnd = " on its object or above it";
    // Input: the messages the event camera sends by name, its axes, and what it logs.
    public const string kHoverMessage = "OnWidgetHover";
    public const string kPressMessage = "OnWidgetPress";
    public const string kSelectMessage = "OnWidgetSelect";
    public const string kClickMessage = "OnWidgetClick";
    public const string kDoubleClickMessage = "OnWidgetDoubleClick";
    public const string kDragMessage = "OnWidgetDrag";
    public const string kDropMessage = "OnWidgetDrop";
    public const string kInputMessage = "OnWidgetInput";
    public const string kScrollMessage = "OnWidgetScroll";
    public const string kKeyMessage = "OnWidgetKey";
    public const string kTooltipMessage = "OnWidgetTooltip";
    public const string kSliderChangeMessage = "OnWidgetSliderChange";
    public const string kWheelAxisName = "Mouse ScrollWheel";
    public const string kVerticalAxisName = "Vertical";
    public const string kHorizontalAxisName = "Horizontal";
    public const string kSliderWithoutAreaWarning = "A slider with neither a fill nor a box collider has no area";
    public const string kSliderKnobFillWarning =
        "A slider's knob follows only a fill that grows sideways or upwards; it stays where it is";
    public const string kDebugOverlayName = "_UIDebugOverlay";
    public const string kPixelCameraUnderRootWarning =
        "A pixel camera under a screen root is switched off: the root scales the interface";
    // A character of typed text that asks the input field to remove its last character.
    public const string kDeleteMarker = "\b";
    public const string kNoEventCameraForSelection = "No event camera draws the selected object's layer; event cameras: ";
}
