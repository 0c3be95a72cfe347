using VeltoEngine;

// The game's own language table: the toolkit's table under a name of the game, kept across scene loads.
public class GameLanguageTable : LanguageTable
{
    public string tableName;

    static GameLanguageTable registered;

    public GameLanguageTable()
    {
        tableName = MenuTexts.GameLanguageTableName;
    }

    public static new GameLanguageTable instance
    {
        get
        {
            if (registered != null)
                return registered;
            registered = FindObjectOfType(typeof(GameLanguageTable)) as GameLanguageTable;
            if (registered == null)
            {
                var holder = new GameObject(MenuTexts.GameLanguageTableObjectName);
                DontDestroyOnLoad(holder);
                registered = holder.AddComponent<GameLanguageTable>();
            }
            return registered;
        }
    }
}
