using VeltoEngine;

// The enhancement result: the base card and its materials, then a level gauge that counts up from the old level and
// progress to the new ones, a tenth every step, with a sound at the start and at each level gained.
public class EnhanceResultEffect : MonoBehaviour
{
    public GameObject effectRoot;
    public UIMessageTrigger closeButton;
    public Renderer baseRenderer;
    public UITextureWidget[] materialSlots;
    public UITextWidget levelBeforeLabel;
    public UITextWidget newLevelLabel;
    public UITextWidget groupLabel;
    public UITextWidget levelLabel;
    public Component revealObject;
    public UITextWidget bonusLabel;
    public UITextWidget percentLabel;
    public UIValueSlider progressSlider;
    public float stepInterval = 0.05f;
    [System.NonSerialized] public float elapsed;
    [System.NonSerialized] public int level;
    [System.NonSerialized] public int targetLevel;
    [System.NonSerialized] public float targetProgress;
    [System.NonSerialized] public bool finished;
    [System.NonSerialized] public bool firstStep = true;
    [System.NonSerialized] public bool soundPlayed;

    public void Setup(GameObject target, Texture2D basePicture, Texture2D[] materialPictures, string group,
                      int levelBefore, int newLevel, int bonusPercent, float newProgress, float progressBefore)
    {
        if (closeButton != null)
            closeButton.messageTarget = target;
        if (basePicture != null && baseRenderer != null)
            baseRenderer.material.mainTexture = basePicture;
        if (materialPictures != null && materialSlots != null)
        {
            for (int i = 0; i < materialSlots.Length; ++i)
            {
                if (materialSlots[i] == null)
                    continue;
                if (i < materialPictures.Length)
                    materialSlots[i].texture = materialPictures[i];
                else
                    materialSlots[i].gameObject.SetActive(false);
            }
        }
        DebugLog.Log(newProgress);
        DebugLog.Log(progressBefore);
        SetText(bonusLabel, bonusPercent.ToString());
        SetText(levelBeforeLabel, levelBefore.ToString());
        SetText(levelLabel, levelBefore.ToString());
        SetText(newLevelLabel, newLevel.ToString());
        if (progressSlider != null)
            progressSlider.value = progressBefore < 1f ? progressBefore : 0f;
        SetText(percentLabel, (SliderValue * 100f).ToString());
        SetText(groupLabel, group);
        Reveal(false);
        level = levelBefore;
        targetLevel = newLevel;
        targetProgress = newProgress < 1f ? newProgress : 0f;
        firstStep = true;
        CardPageViewer viewer = effectRoot != null ? effectRoot.GetComponent<CardPageViewer>() : null;
        if (viewer != null)
            viewer.seekTrigger = materialPictures != null ? materialPictures.Length : 0;
    }

    float SliderValue
    {
        get { return progressSlider != null ? progressSlider.value : 0f; }
    }

    static void SetText(UITextWidget label, string text)
    {
        if (label != null)
            label.text = text;
    }

    void Update()
    {
        if (finished)
            return;
        Animation effectAnimation = effectRoot != null ? effectRoot.GetComponent<Animation>() : null;
        if (effectAnimation != null && effectAnimation.isPlaying)
            return;
        if (!soundPlayed)
        {
            PlayStepSound();
            soundPlayed = true;
        }
        Step();
    }

    void PlayStepSound()
    {
        AudioSource source = GetComponent<AudioSource>();
        if (source != null)
            source.Play();
    }

    void Step()
    {
        elapsed += Time.deltaTime;
        if (elapsed < stepInterval)
            return;
        float v = SliderValue;
        if (!firstStep)
            v += 0.1f;
        SetText(percentLabel, Mathf.RoundToInt(v * 100f).ToString());
        elapsed = 0f;
        if (v >= 1f)
        {
            ++level;
            v = 0f;
            SetText(percentLabel, LanguageTable.Localize(CardTexts.LevelUpKey));
            PlayStepSound();
        }
        if (level > targetLevel)
        {
            level = targetLevel;
            v = targetProgress;
        }
        if (level == targetLevel && v >= targetProgress)
        {
            SetText(percentLabel, Mathf.RoundToInt(targetProgress * 100f).ToString());
            Reveal(true);
            finished = true;
        }
        SetText(levelLabel, level.ToString());
        if (progressSlider != null)
            progressSlider.value = v;
        firstStep = false;
    }

    void Reveal(bool shown)
    {
        if (newLevelLabel != null && newLevelLabel.transform.parent != null)
            newLevelLabel.transform.parent.gameObject.SetActive(shown);
        if (revealObject != null)
            revealObject.gameObject.SetActive(shown);
        if (closeButton != null)
            closeButton.gameObject.SetActive(shown);
        if (bonusLabel != null)
            bonusLabel.gameObject.SetActive(shown);
    }
}
