namespace VeltoEngine
{
// Sliders pick a value between two ends with a thumb; scrollbars are sliders whose thumb has a size, with an arrow
// button at each end that steps the value and repeats while held. The slider handler does the thumb and the trough.
public partial class GUI
{
    // A scrollbar given only its bar style finds the others by the bar's name and these suffixes.
    private const string kThumbSuffix = "thumb";
    private const string kLeftButtonSuffix = "leftbutton";
    private const string kRightButtonSuffix = "rightbutton";
    private const string kUpButtonSuffix = "upbutton";
    private const string kDownButtonSuffix = "downbutton";

    // Held arrows step at once, after this delay, then at the interval (milliseconds).
    private const int kArrowFirstRepeatDelay = 250;
    private const int kArrowRepeatInterval = 30;

    public static float HorizontalSlider(Rect position, float value, float leftValue, float rightValue)
    {
        return HorizontalSlider(position, value, leftValue, rightValue, skin.horizontalSlider,
                                skin.horizontalSliderThumb);
    }

    public static float HorizontalSlider(Rect position, float value, float leftValue, float rightValue,
                                         GUIStyle slider, GUIStyle thumb)
    {
        int id = GUIUtility.GetControlID(sliderHint, FocusType.Native, position);
        return Slider(position, value, 0, leftValue, rightValue, slider, thumb, true, id);
    }

    public static float VerticalSlider(Rect position, float value, float topValue, float bottomValue)
    {
        return VerticalSlider(position, value, topValue, bottomValue, skin.verticalSlider, skin.verticalSliderThumb);
    }

    public static float VerticalSlider(Rect position, float value, float topValue, float bottomValue,
                                       GUIStyle slider, GUIStyle thumb)
    {
        int id = GUIUtility.GetControlID(sliderHint, FocusType.Native, position);
        return Slider(position, value, 0, topValue, bottomValue, slider, thumb, false, id);
    }

    public static float Slider(Rect position, float value, float size, float start, float end, GUIStyle slider,
                               GUIStyle thumb, bool horizontal, int id)
    {
        GUIUtility.CheckOnGUI();
        return new SliderHandler(position, value, size, start, end, slider, thumb, horizontal, id).Handle();
    }

    public static float HorizontalScrollbar(Rect position, float value, float size, float leftValue,
                                            float rightValue)
    {
        GUISkin current = skin;
        return DoScrollbar(position, value, size, leftValue, rightValue, current.horizontalScrollbar,
                           current.horizontalScrollbarThumb, current.horizontalScrollbarLeftButton,
                           current.horizontalScrollbarRightButton, true);
    }

    public static float HorizontalScrollbar(Rect position, float value, float size, float leftValue,
                                            float rightValue, GUIStyle style)
    {
        GUISkin current = skin;
        return DoScrollbar(position, value, size, leftValue, rightValue, style,
                           current.GetStyle(style.name + kThumbSuffix),
                           current.GetStyle(style.name + kLeftButtonSuffix),
                           current.GetStyle(style.name + kRightButtonSuffix), true);
    }

    public static float VerticalScrollbar(Rect position, float value, float size, float topValue, float bottomValue)
    {
        GUISkin current = skin;
        return DoScrollbar(position, value, size, topValue, bottomValue, current.verticalScrollbar,
                           current.verticalScrollbarThumb, current.verticalScrollbarUpButton,
                           current.verticalScrollbarDownButton, false);
    }

    public static float VerticalScrollbar(Rect position, float value, float size, float topValue, float bottomValue,
                                          GUIStyle style)
    {
        GUISkin current = skin;
        return DoScrollbar(position, value, size, topValue, bottomValue, style,
                           current.GetStyle(style.name + kThumbSuffix),
                           current.GetStyle(style.name + kUpButtonSuffix),
                           current.GetStyle(style.name + kDownButtonSuffix), false);
    }

    // The thumb uses the scrollbar's own ID; the arrows are repeat buttons of their own.
    internal static float DoScrollbar(Rect position, float value, float size, float leftValue, float rightValue,
                                      GUIStyle style, GUIStyle thumbStyle, GUIStyle leftButton, GUIStyle rightButton,
                                      bool horizontal)
    {
        GUIUtility.CheckOnGUI();
        int id = GUIUtility.GetControlID(sliderHint, FocusType.Passive, position);
        Rect sliderRect;
        Rect firstButton;
        Rect secondButton;
        if (horizontal)
        {
            sliderRect = new Rect(position.x + leftButton.fixedWidth, position.y,
                                  position.width - leftButton.fixedWidth - rightButton.fixedWidth, position.height);
            firstButton = new Rect(position.x, position.y, leftButton.fixedWidth, position.height);
            secondButton = new Rect(position.xMax - rightButton.fixedWidth, position.y, rightButton.fixedWidth,
                                    position.height);
        }
        else
        {
            sliderRect = new Rect(position.x, position.y + leftButton.fixedHeight, position.width,
                                  position.height - leftButton.fixedHeight - rightButton.fixedHeight);
            firstButton = new Rect(position.x, position.y, position.width, leftButton.fixedHeight);
            secondButton = new Rect(position.x, position.yMax - rightButton.fixedHeight, position.width,
                                    rightButton.fixedHeight);
        }

        value = Slider(sliderRect, value, size, leftValue, rightValue, style, thumbStyle, horizontal, id);
        bool wasMouseUp = Event.current.type == EventType.MouseUp;
        float direction = leftValue < rightValue ? 1 : -1;
        if (ScrollbarArrowButton(id, firstButton, leftButton))
            value -= scrollArrowStep * direction;
        if (ScrollbarArrowButton(id, secondButton, rightButton))
            value += scrollArrowStep * direction;
        if (wasMouseUp && Event.current.type == EventType.Used)
            repeatingScrollbarID = 0;
        if (leftValue < rightValue)
            return Mathf.Clamp(value, leftValue, rightValue - size);
        return Mathf.Clamp(value, rightValue, leftValue - size);
    }

    // One step at the press, then after the delay, then at every interval, each on a repaint.
    private static bool ScrollbarArrowButton(int scrollbarID, Rect rect, GUIStyle style)
    {
        bool fired = false;
        if (DoRepeatButton(rect, GUIContent.none, style, FocusType.Passive))
        {
            bool first = repeatingScrollbarID != scrollbarID;
            repeatingScrollbarID = scrollbarID;
            System.DateTime now = Now();
            if (first)
            {
                fired = true;
                nextRepeatTime = now.AddMilliseconds(kArrowFirstRepeatDelay);
            }
            else if (now >= nextRepeatTime)
            {
                fired = true;
                nextRepeatTime = now.AddMilliseconds(kArrowRepeatInterval);
            }
            if (Event.current.type == EventType.Repaint)
                InternalRepaintEditorWindow();
        }
        return fired;
    }
}
}
