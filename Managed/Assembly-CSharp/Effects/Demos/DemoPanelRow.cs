using System;
using VeltoEngine;

namespace Glimmer
{
// What one row of the demo panel starts: an effect, a group or a plain object, under a caption.
[Serializable]
public class DemoPanelRow
{
    public string caption = "";
    public EffectComponent effect;
    public EffectGroup group;
    public GameObject target;
}
}
