using System.Linq;
using VeltoEngine;
using VeltoEngine.Tests;

namespace Game.Tests.Screens
{
// What the test web server answers the card screens: six definitions in two groups over two songs (and one song
// that the song list lacks), a profile of four owned cards, a box of six, and the song list.
public static class CardServerData
{
    public const string Cards = "[" +
        "{\"rarity\":\"N\",\"attribute\":\"flame\",\"cardId\":101,\"groupNumber\":1,\"name\":\"Ember\"," +
            "\"iconVersion\":2,\"pictureVersion\":3,\"obtained\":1}," +
        "{\"rarity\":\"R\",\"attribute\":\"flame\",\"cardId\":102,\"groupNumber\":1,\"name\":\"Blaze\"," +
            "\"iconVersion\":2,\"pictureVersion\":3,\"obtained\":1}," +
        "{\"rarity\":\"N\",\"attribute\":\"wave\",\"cardId\":201,\"groupNumber\":2,\"name\":\"Tide\"," +
            "\"iconVersion\":2,\"pictureVersion\":3,\"obtained\":1}," +
        "{\"rarity\":\"SR\",\"attribute\":\"wave\",\"cardId\":202,\"groupNumber\":2,\"name\":\"Surf\"," +
            "\"iconVersion\":2,\"pictureVersion\":3,\"obtained\":0}," +
        "{\"rarity\":\"UR\",\"attribute\":\"flame\",\"cardId\":103,\"groupNumber\":9,\"name\":\"Sun\"," +
            "\"iconVersion\":2,\"pictureVersion\":3,\"obtained\":0}]";

    public const string Songs = "[{\"name\":\"First Light\",\"songId\":1},{\"name\":\"Harbour\",\"songId\":2}]";

    static string Owned(int uid, int cardId, int level)
    {
        return "{\"uid\":" + uid + ",\"cardId\":" + cardId + ",\"level\":" + level +
               ",\"experience\":50,\"levelExperience\":0,\"nextLevelExperience\":100,\"maxLevel\":20,\"rate\":1.05}";
    }

    public static readonly string Profile = "{\"name\":\"Tester\",\"cards\":[" + Owned(1, 101, 3) + "," +
                                            Owned(2, 102, 1) + "," + Owned(3, 101, 1) + "," + Owned(4, 201, 2) + "," +
                                            Owned(5, 101, 1) + "],\"items\":[{\"id\":1,\"count\":4},{\"id\":2,\"count\":7}," +
                                            "{\"id\":3,\"count\":9}],\"cardCapacity\":8,\"leaderUid\":1}";

    public const string Shop = "[" +
        "{\"name\":\"Pack\",\"text\":\"One card.\",\"category\":5,\"itemId\":1,\"price\":150}," +
        "{\"name\":\"Festival\",\"text\":\"Three cards,\\\\nat least rare.\",\"category\":1,\"itemId\":2,\"price\":400}," +
        "{\"name\":\"Drink\",\"text\":\"Stamina.\",\"category\":3,\"itemId\":4,\"counterId\":1,\"price\":50}," +
        "{\"name\":\"Charge\",\"text\":\"Charge.\",\"category\":3,\"itemId\":5,\"counterId\":2,\"price\":80}]";

    public static void ServeAll()
    {
        SaveData.SetPlayerId("P1");
        Server.GameData.Serve("api/cards", Cards);
        Server.GameData.Serve("api/songs", Songs);
        Server.GameData.Serve("api/profile", Profile);
        Server.GameData.Serve("api/shop", Shop);
    }

    public static int Requests(string path)
    {
        return WebServer.RequestTargets().Count(target => target.StartsWith("/" + path + "?"));
    }
}
}
