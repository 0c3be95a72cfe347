using System.Collections;
using System.Collections.Generic;
using VeltoEngine;

// The panels of a screen scene: scenes of their own, named in the scene data, loaded additively once the screen has
// its first data and kept by name. A panel keeps its place in the list even when its scene failed to load or its
// root has no popup window; that place then holds nothing, so the other names still find their own panels.
public class PanelRegistry : MonoBehaviour
{
    static readonly WaitForSeconds kLoadPollWait = new WaitForSeconds(0.1f);

    public string[] panelNames;
    [System.NonSerialized] public List<GameObject> panels = new List<GameObject>();
    [System.NonSerialized] public GameObject uiCameraObject;
    public bool usePopupWindows = true;
    [System.NonSerialized] public bool loadBegun;

    static PanelRegistry instance;

    public static PanelRegistry Instance
    {
        get { return instance; }
        set { instance = value; }
    }

    public static void ClearInstance()
    {
        instance = null;
    }

    void Awake()
    {
        instance = this;
        Camera main = Camera.main;
        uiCameraObject = main != null ? main.gameObject : null;
    }

    public void StartLoading()
    {
        if (loadBegun)
            return;
        if (usePopupWindows)
            StartCoroutine(LoadPanels());
        loadBegun = true;
    }

    public int IndexOf(string name)
    {
        if (panelNames == null)
            return -1;
        for (int i = 0; i < panelNames.Length; ++i)
        {
            if (string.Equals(panelNames[i], name, System.StringComparison.Ordinal))
                return i;
        }
        return -1;
    }

    public GameObject Get(string name)
    {
        return GetAt(IndexOf(name));
    }

    public GameObject GetAt(int index)
    {
        if (index < 0 || index >= panels.Count)
            return null;
        return panels[index];
    }

    public GameObject Show(string name)
    {
        return ShowAt(IndexOf(name));
    }

    public GameObject ShowAt(int index)
    {
        GameObject panel = GetAt(index);
        if (panel == null)
            return null;
        SlideTween[] slides = panel.GetComponentsInChildren<SlideTween>(true);
        if (usePopupWindows)
        {
            PopupWindow popup = panel.GetComponent<PopupWindow>();
            if (popup != null)
                popup.ShowChildren();
        }
        if (slides.Length > 0)
            slides[0].SlideIn(0f);
        return panel;
    }

    IEnumerator LoadPanels()
    {
        if (panelNames == null)
            yield break;
        foreach (string name in panelNames)
        {
            AsyncOperation load = Application.LoadLevelAdditiveAsync(name);
            yield return load;
            while (load != null && !load.isDone)
                yield return kLoadPollWait;
            GameObject panel = load != null ? GameObject.Find(name) : null;
            yield return new WaitForEndOfFrame();
            PopupWindow popup = panel != null ? panel.GetComponent<PopupWindow>() : null;
            if (popup != null)
            {
                popup.CloseNow();
                panels.Add(panel);
            }
            else
            {
                if (panel != null)
                    Destroy(panel);
                panels.Add(null);
            }
        }
    }
}
