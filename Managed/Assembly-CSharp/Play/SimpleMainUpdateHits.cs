using System.Globalization;
using VeltoEngine;

// What a judged note shows and sounds: the judge and combo labels with their pools, hit effects and hit sounds.
public partial class SimpleMainUpdate
{
    public void ShowJudgeText(bool textFlag, JudgeGrade grade, int value)
    {
        if (judgeLabelTemplate == null)
            return;
        string prefix = textFlag ? chainBonusPrefix : grade == JudgeGrade.Perfect ? grade0Prefix : grade1Prefix;
        ReturnJudgeLabel(shownJudgeLabel);
        shownJudgeLabel = ShowPooledLabel(judgeLabelPool, judgeLabelTemplate, judgeLabelParent,
            prefix + value.ToString(CultureInfo.InvariantCulture));
        if (comboLabelTemplate != null && !textFlag && grade != JudgeGrade.Miss && combo >= 2)
            ShowComboText();
    }

    public void ShowComboText()
    {
        ReturnComboLabel(shownComboLabel);
        shownComboLabel = ShowPooledLabel(comboLabelPool, comboLabelTemplate, comboLabelParent,
            comboPrefix + combo.ToString(CultureInfo.InvariantCulture));
    }

    // Every label of a kind shows at the same place, so a new text hides the one still fading there (the callers put
    // it back into its pool first) rather than drawing over it.
    JudgeLabel ShowPooledLabel(System.Collections.Generic.Queue<GameObject> pool, JudgeLabel template, GameObject parent,
        string text)
    {
        if (template == null)
            return null;
        GameObject shown = pool != null && pool.Count > 0 ? pool.Dequeue() : null;
        if (shown == null)
        {
            shown = Instantiate(template.gameObject) as GameObject;
            if (shown == null)
                return null;
            // The copy takes the template's place under its parent, so that it shows where the template does.
            if (parent != null)
                shown.transform.parent = parent.transform;
            shown.transform.localPosition = template.transform.localPosition;
            shown.transform.localRotation = template.transform.localRotation;
            shown.transform.localScale = template.transform.localScale;
        }
        shown.SetActive(true);
        JudgeLabel label = shown.GetComponent<JudgeLabel>();
        if (label == null)
            return null;
        label.SetText(text);
        label.Play();
        return label;
    }

    // The miss text shows on the judge template itself, in place of the judge label still showing.
    public void ShowMessage(string text)
    {
        if (judgeLabelTemplate == null)
            return;
        if (shownJudgeLabel != judgeLabelTemplate)
            ReturnJudgeLabel(shownJudgeLabel);
        shownJudgeLabel = judgeLabelTemplate;
        judgeLabelTemplate.gameObject.SetActive(true);
        judgeLabelTemplate.SetText(text);
        judgeLabelTemplate.Play();
    }

    public void ReturnJudgeLabel(JudgeLabel label)
    {
        ReturnLabel(label, judgeLabelPool, judgeLabelTemplate);
    }

    public void ReturnComboLabel(JudgeLabel label)
    {
        ReturnLabel(label, comboLabelPool, comboLabelTemplate);
    }

    // A label goes back once: one that is already hidden is in its pool. The templates are only hidden.
    static void ReturnLabel(JudgeLabel label, System.Collections.Generic.Queue<GameObject> pool, JudgeLabel template)
    {
        if (label == null || !label.gameObject.activeSelf)
            return;
        label.gameObject.SetActive(false);
        if (label == template || pool == null)
            return;
        pool.Enqueue(label.gameObject);
    }

    // Finished notices of the labels' tweens (set in the scene data).
    public void OnJudgeLabelFinished(UITweener tween)
    {
        if (tween != null)
            ReturnJudgeLabel(tween.GetComponent<JudgeLabel>());
    }

    public void OnComboLabelFinished(UITweener tween)
    {
        if (tween != null)
            ReturnComboLabel(tween.GetComponent<JudgeLabel>());
    }

    GameObject[] HitEffectList(int i, bool holdEnd)
    {
        NoteShape shape = notes[i].Shape;
        if (!holdEnd)
        {
            switch (shape)
            {
            case NoteShape.Tap:
                return tapEffects;
            case NoteShape.Hold:
                return holdStartEffects;
            case NoteShape.Rub:
                return rubStartEffects;
            default:
                return null;
            }
        }
        if (notes[i].direction == FlickRight)
            return flickRightEffects;
        if (notes[i].direction == FlickLeft)
            return flickLeftEffects;
        bool hasNext = notes[i].HasNext;
        if (shape == NoteShape.Tap || shape == NoteShape.Hold)
            return hasNext ? chainEffects : holdEndEffects;
        if (shape == NoteShape.Rub)
            return hasNext ? rubChainEffects : rubEndEffects;
        return null;
    }

    public void SpawnHitEffect(int i, JudgeGrade grade, bool holdEnd)
    {
        EffectSpawner spawner = EffectSpawner.Instance;
        if (spawner == null)
            return;
        Vector3 p = new Vector3(laneX[notes[i].lane], judgeLineY, 0.0f);
        if (grade == JudgeGrade.Perfect && perfectFlashEffect != null)
            spawner.Spawn(perfectFlashEffect, p, false, 1.0f);
        GameObject[] list = HitEffectList(i, holdEnd);
        int g = (int)grade;
        if (list != null && g < list.Length && list[g] != null)
            notes[i].effect = spawner.SpawnFromCamera(list[g], p, noteCamera);
    }

    public void StopNoteEffect(int i)
    {
        if (notes[i].effect != null)
            notes[i].effect.StopEmission();
    }

    AudioClip[] HitSoundList(int i, JudgeGrade grade, bool holdEnd)
    {
        if (grade == JudgeGrade.Miss)
            return null;
        bool g0 = grade == JudgeGrade.Perfect;
        NoteShape shape = notes[i].Shape;
        int direction = notes[i].direction;
        if (shape != NoteShape.Tap && shape != NoteShape.Hold && shape != NoteShape.Rub)
            return null;
        if (shape != NoteShape.Tap && !holdEnd)
        {
            if (shape == NoteShape.Hold)
                return g0 ? holdStartSoundsG0 : holdStartSoundsG1;
            return g0 ? rubStartSoundsG0 : rubStartSoundsG1;
        }
        if (direction == FlickRight)
            return g0 ? flickRightSoundsG0 : flickRightSoundsG1;
        if (direction == FlickLeft)
            return g0 ? flickLeftSoundsG0 : flickLeftSoundsG1;
        if (shape == NoteShape.Tap)
            return g0 ? tapSoundsG0 : tapSoundsG1;
        return g0 ? holdEndSoundsG0 : holdEndSoundsG1;
    }

    public void PlayHitSound(int i, JudgeGrade grade, bool holdEnd)
    {
        AudioClip[] list = HitSoundList(i, grade, holdEnd);
        if (list == null || list.Length == 0)
            return;
        AudioClip clip = list[Random.Range(0, list.Length)];
        if (clip == null)
            return;
        AudioSource source = SoundEffectPlayer.Instance.GetSource(clip);
        if (source == null)
            return;
        notes[i].sound = source;
        source.Play();
    }

    public void FadeNoteSound(int i)
    {
        if (notes[i].sound != null)
            SoundEffectPlayer.Instance.FadeOut(notes[i].sound, holdSoundFade);
    }
}
