using System.Collections.Generic;
using System.Globalization;
using VeltoEngine;

// The charge gauge and the timed bonus mode: hits fill the charge; a full charge lets the player start the mode,
// which multiplies every points value for a while and switches the notes and two widget groups to the mode theme.
public partial class SimpleMainUpdate
{
    public const int ChargeMax = 10;

    // The charge is rounded to thousandths after each step, so that fifty steps of 0.2 make exactly 10.
    const float ChargeRounding = 1000.0f;

    public int GetChargeMax()
    {
        return ChargeMax;
    }

    public float GetChargeRatio()
    {
        if (modeActive)
            return modeDuration > 0.0f ? modeTimeLeft / modeDuration : 0.0f;
        return charge / ChargeMax;
    }

    public bool IsModeReady()
    {
        return modeActive || charge / ChargeMax >= 1.0f;
    }

    public void AddCharge()
    {
        if (modeActive || charge >= ChargeMax)
            return;
        charge = Mathf.Round((charge + chargeStep) * ChargeRounding) / ChargeRounding;
    }

    public void ActivateMode(GameObject sender)
    {
        DebugLog.Log("mode requested at charge " + charge.ToString(CultureInfo.InvariantCulture) + ", notes " +
            noteCount.ToString(CultureInfo.InvariantCulture));
        if (State != PlayState.Playing || modeActive || Mathf.RoundToInt(charge) != ChargeMax)
            return;
        modeActive = true;
        modeTimeLeft = modeDuration;
        charge = 0.0f;
        if (modeStartEffects != null && modeStartEffects.Length > 0 && modeStartEffects[0] != null)
        {
            bool fromGaugeA = sender != null && sender.transform.parent != null && chargeGaugeA != null &&
                sender.transform.parent.gameObject == chargeGaugeA.gameObject;
            if (sender != null && sender.transform.parent != null)
                DebugLog.Log("mode from " + sender.transform.parent.name);
            GameObject anchor = fromGaugeA ? effectAnchorB : effectAnchorA;
            EffectSpawner spawner = EffectSpawner.Instance;
            if (anchor != null && spawner != null)
                spawner.Spawn(modeStartEffects[0], anchor.transform.position, fromGaugeA, effectScale);
        }
        RecolorNoteParts(true);
        RecolorWidgets(true);
    }

    public void UpdateModeEffects()
    {
        if (modeActive)
        {
            modeTimeLeft -= Time.deltaTime;
            if (!(modeTimeLeft > 0.0f))
            {
                modeTimeLeft = 0.0f;
                modeActive = false;
                modeReadyShown = false;
                RecolorNoteParts(false);
                RecolorWidgets(false);
            }
        }
        if (modeReadyEffects != null && !modeReadyShown && IsModeReady())
        {
            modeReadyShown = true;
            if (modeReadyEffects.Length > 0 && modeReadyEffects[0] != null)
            {
                SpawnAtAnchor(modeReadyEffects[0], effectAnchorA, false);
                SpawnAtAnchor(modeReadyEffects[0], effectAnchorB, true);
            }
        }
        if (modeActiveEffects != null)
        {
            if (IsModeReady())
            {
                if (!modeActiveShown)
                {
                    modeActiveShown = true;
                    if (modeActiveEffects.Length > 0 && modeActiveEffects[0] != null)
                    {
                        modeEffectA = SpawnAtAnchor(modeActiveEffects[0], effectAnchorA, false);
                        modeEffectB = SpawnAtAnchor(modeActiveEffects[0], effectAnchorB, true);
                    }
                }
            }
            else
            {
                if (modeEffectA != null)
                {
                    modeEffectA.StopEmission();
                    modeActiveShown = false;
                    modeEffectA = null;
                }
                if (modeEffectB != null)
                {
                    modeEffectB.StopEmission();
                    modeEffectB = null;
                }
            }
        }
    }

    Glimmer.EffectComponent SpawnAtAnchor(GameObject prefab, GameObject anchor, bool mirror)
    {
        EffectSpawner spawner = EffectSpawner.Instance;
        if (spawner == null || anchor == null)
            return null;
        return spawner.Spawn(prefab, anchor.transform.position, mirror, effectScale);
    }

    public void RecolorNoteParts(bool modeTheme)
    {
        if (notes == null || palette == null)
            return;
        for (int i = 0; i < notes.Length; i++)
        {
            Dictionary<NoteObjectType, GameObject> parts = notes[i].parts;
            if (parts == null)
                continue;
            foreach (NoteObjectType slot in partSlots)
            {
                GameObject part;
                if (!parts.TryGetValue(slot, out part) || part == null)
                    continue;
                ScreenMeshBuilder builder = part.GetComponent<ScreenMeshBuilder>();
                Color32 colour;
                if (builder != null && palette.TryGet(modeTheme, part.name, out colour))
                    builder.SetColor(colour);
            }
        }
    }

    public void RecolorWidgets(bool modeTheme)
    {
        if (palette == null)
            return;
        Color32 colour;
        if (colorWidgetsA != null && palette.TryGet(modeTheme, ColorPalette.WidgetGroupAKey, out colour))
        {
            foreach (UIWidget widget in colorWidgetsA)
            {
                if (widget != null)
                    widget.color = colour;
            }
        }
        if (colorWidgetsB != null && palette.TryGet(modeTheme, ColorPalette.WidgetGroupBKey, out colour))
        {
            foreach (UIWidget widget in colorWidgetsB)
            {
                if (widget != null)
                    widget.color = colour;
            }
        }
    }
}
