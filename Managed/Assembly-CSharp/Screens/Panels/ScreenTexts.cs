// The literal texts that the screens, their panels and popups share with the scene data.
public static class ScreenTexts
{
    // Every popup switches the clearing of the cameras that carry this object name.
    public const string UiCameraName = "UICamera";

    // Sent by a slide tween to its target when the movement begins and when it has ended; the argument is true for
    // a slide-out.
    public const string SlideBegunMessage = "OnSlideBegun";
    public const string SlideFinishedMessage = "OnSlideFinished";
}
