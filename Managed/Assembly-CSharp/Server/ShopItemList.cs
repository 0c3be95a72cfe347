using System.Linq;
using VeltoEngine;

// The shop catalogue, cached per list of categories. Category 5 also shows the items of category 1.
public class ShopItemList : MorikAPIResponse
{
    public const int CombinedCategory = 5;
    public const int BaseCategory = 1;

    public class ShopItemInfo
    {
        public string name;
        public string text;
        public int category;
        public int itemId;
        public int counterId;
        public int songId;
        public int price;
        public int pictureVersion;
        public int amount;
    }

    public ShopItemInfo[] items;
    public ShopItemInfo[] filtered;
    public int[] categories;

    public ShopItemList()
    {
    }

    public ShopItemList(ShopItemInfo[] items)
    {
        this.items = items;
    }

    public ShopItemInfo FindByItemId(int itemId)
    {
        return items == null ? null : items.FirstOrDefault(item => item != null && item.itemId == itemId);
    }

    public ShopItemInfo FindItem(int songId)
    {
        return items == null ? null : items.FirstOrDefault(item => item != null && item.songId == songId);
    }

    public ShopItemInfo[] Filter(int category)
    {
        ShopItemInfo[] all = items ?? new ShopItemInfo[0];
        filtered = category == CombinedCategory
                       ? all.Where(item => item != null && (item.category == CombinedCategory || item.category == BaseCategory)).ToArray()
                       : all.Where(item => item != null && item.category == category).ToArray();
        return filtered;
    }

    public int[] BuildCategoryList()
    {
        return items == null ? new int[0]
                             : items.Where(item => item != null).Select(item => item.category).Distinct().OrderBy(c => c).ToArray();
    }

    public override MorikAPIResponse GetCached(string key)
    {
        return DatabaseAccessor.LoadShopItemList(key);
    }

    public override MorikAPIResponse Parse(WWW request)
    {
        return FromReply(request);
    }

    public static ShopItemList ParseText(string text)
    {
        return ListReply.ParseText<ShopItemList, ShopItemInfo>(text, items => {
            var list = new ShopItemList(items);
            list.categories = list.BuildCategoryList();
            return list;
        });
    }

    public static ShopItemList FromReply(WWW request)
    {
        ShopItemList reply = Judge(request, ParseText);
        if (reply.Success)
            DatabaseAccessor.SaveShopItemList(request.text, GameUtil.JoinIds(reply.categories));
        return reply;
    }
}
