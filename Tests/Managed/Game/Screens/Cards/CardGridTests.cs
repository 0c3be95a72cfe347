using NUnit.Framework;
using VeltoEngine;

namespace Game.Tests.Screens
{
// The grid of owned cards: empty cells, marks that outlive a rebuild, and new badges.
public class CardGridTests : ScreenTest
{
    GameObject prefab;
    CardGrid grid;

    [SetUp]
    public void SetUp()
    {
        prefab = CardFixtures.ItemPrefab();
        grid = new GameObject("Grid").AddComponent<CardGrid>();
        grid.gameObject.AddComponent<UIGridLayout>().perLine = 4;
        grid.itemPrefab = prefab;
        NewCardRegistry.Instance.Clear();
    }

    [TearDown]
    public void TearDown()
    {
        Object.DestroyImmediate(grid.gameObject);
        Object.DestroyImmediate(prefab);
        NewCardRegistry.Instance.Clear();
    }

    [Test]
    public void MarksAreKeptByUidAcrossARebuild()
    {
        GameObject first = grid.AddCard(CardFixtures.Card(1, 101, 1));
        grid.Mark(1);
        grid.Mark(3);
        Assert.IsTrue(CardFixtures.Marked(first));
        Assert.AreSame(grid.gameObject, first.GetComponent<UIMessageTrigger>().messageTarget, "taps go to the root");

        grid.Clear();
        Assert.AreEqual(0, grid.transform.childCount);
        GameObject again = grid.AddCard(CardFixtures.Card(1, 101, 1));
        GameObject other = grid.AddCard(CardFixtures.Card(2, 102, 1));
        GameObject later = grid.AddCard(CardFixtures.Card(3, 103, 1));
        Assert.IsTrue(CardFixtures.Marked(again), "a rebuilt grid keeps its marks");
        Assert.IsFalse(CardFixtures.Marked(other));
        Assert.IsTrue(CardFixtures.Marked(later), "marked before its item existed");

        grid.ClearMarks();
        Assert.IsFalse(CardFixtures.Marked(again));
        Assert.IsFalse(CardFixtures.Marked(later));
        grid.Clear();
        Assert.IsFalse(CardFixtures.Marked(grid.AddCard(CardFixtures.Card(1, 101, 1))));
    }

    [Test]
    public void AnEmptyCellCannotBeTappedAndANewCardWearsItsBadge()
    {
        NewCardRegistry.Instance.Add(7);
        GameObject empty = grid.AddCard(null);
        GameObject fresh = grid.AddCard(CardFixtures.Card(7, 101, 1));
        GameObject old = grid.AddCard(CardFixtures.Card(8, 101, 1));
        Assert.IsFalse(empty.GetComponent<Collider>().enabled);
        Assert.IsTrue(fresh.GetComponent<Collider>().enabled);
        Assert.IsFalse(empty.GetComponent<CardItem>().newBadge.gameObject.activeSelf);
        Assert.IsTrue(fresh.GetComponent<CardItem>().newBadge.gameObject.activeSelf);
        Assert.IsFalse(old.GetComponent<CardItem>().newBadge.gameObject.activeSelf);
        Assert.AreEqual(Vector3.one, fresh.transform.localScale);

        NewCardRegistry.Instance.Add(8);
        Assert.IsFalse(old.GetComponent<CardItem>().newBadge.gameObject.activeSelf, "until the card is set again");
        old.GetComponent<CardItem>().SetCard(old.GetComponent<CardItem>().card);
        Assert.IsTrue(old.GetComponent<CardItem>().newBadge.gameObject.activeSelf);
    }
}
}
