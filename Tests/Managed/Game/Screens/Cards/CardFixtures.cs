using VeltoEngine;

namespace Game.Tests.Screens
{
// Card screen parts made in code as the scenes make them: an item prefab with a picture, a badge, a mark, a touch
// box and a tap, and card records.
public static class CardFixtures
{
    public static GameObject ItemPrefab()
    {
        var item = new GameObject("CardItemPrefab");
        item.AddComponent<BoxCollider>();
        item.AddComponent<UIMessageTrigger>().messageName = "OnCardTapped";
        CardItem cell = item.AddComponent<CardItem>();
        var icon = new GameObject("Icon").AddComponent<UITextureWidget>();
        icon.transform.parent = item.transform;
        cell.newBadge = Child<UITextWidget>(item, "New");
        cell.selectionMark = Child<UITextWidget>(item, "Mark");
        item.AddComponent<HoldToDragTrigger>().iconWidget = icon;
        item.SetActive(false);
        return item;
    }

    public static T Child<T>(GameObject parent, string name) where T : Component
    {
        var child = new GameObject(name).AddComponent<T>();
        child.transform.parent = parent.transform;
        return child;
    }

    public static UserInfo.MyCard Card(int uid, int cardId, int level)
    {
        return new UserInfo.MyCard { uid = uid, cardId = cardId, level = level, experience = 50, levelExperience = 0,
                                     nextLevelExperience = 100, rate = 1.05 };
    }

    public static bool Marked(GameObject item)
    {
        return item.GetComponent<CardItem>().selectionMark.gameObject.activeSelf;
    }
}
}
