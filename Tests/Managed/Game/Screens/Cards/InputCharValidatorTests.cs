using NUnit.Framework;
using VeltoEngine;

namespace Game.Tests.Screens
{
// Typing into a checked text field, character by character.
public class InputCharValidatorTests : ScreenTest
{
    InputCharValidator validator;

    [SetUp]
    public void SetUp()
    {
        validator = new GameObject("Validator").AddComponent<InputCharValidator>();
        validator.maxLength = 8;
    }

    [TearDown]
    public void TearDown()
    {
        Object.DestroyImmediate(validator.gameObject);
    }

    // Types the characters one by one as a field does, keeping what is returned; a refused character is left out.
    string Type(ValidationMode mode, string typed)
    {
        validator.mode = mode;
        string text = "";
        foreach (char ch in typed)
        {
            char kept = validator.Validate(text, ch);
            if (kept != '\0')
                text += kept;
        }
        return text;
    }

    [TestCase(ValidationMode.None, "a-B .'", "a-B .'")]
    [TestCase(ValidationMode.Integer, "-5-2a.", "-52")]
    [TestCase(ValidationMode.Decimal, "3.1.4-", "3.14")]
    [TestCase(ValidationMode.Decimal, "-3.1", "-3.1")]
    [TestCase(ValidationMode.Alphanumeric, "aZ9 _-", "aZ9")]
    [TestCase(ValidationMode.LowerAlphanumeric, "AbC9!", "abc9")]
    [TestCase(ValidationMode.PersonName, "john o'neil", "John O'neil")]
    [TestCase(ValidationMode.PersonName, "ann  o''b ' x", "Ann O'b X")]
    [TestCase(ValidationMode.PersonName, "MARY", "Mary")]
    // No apostrophe first or after a space, no space after an apostrophe, nothing but letters, spaces and one
    // apostrophe.
    [TestCase(ValidationMode.PersonName, "'ann 'x", "Ann X")]
    [TestCase(ValidationMode.PersonName, "o' x", "O'x")]
    [TestCase(ValidationMode.PersonName, "ann9-.", "Ann")]
    // A capital after an apostrophe or a space stays one.
    [TestCase(ValidationMode.PersonName, "O'NEIL DU", "O'Neil Du")]
    [TestCase(ValidationMode.Pattern, "a b@c!", "ab@c")]
    // A player's name: the scripts the game draws, refusing others and private-use characters, up to 12 (with no
    // field beside it, no font narrows what is taken).
    [TestCase(ValidationMode.PlayerName, "Jos\u00e9 K\u0456te \u3042\uff21", "Jos\u00e9 K\u0456te \u3042\uff21")]
    [TestCase(ValidationMode.PlayerName, "A\ue000\uae40\u05d0\ud83d\ude00b", "Ab")]
    [TestCase(ValidationMode.PlayerName, "abcdefghijklmn", "abcdefghijkl")]
    // No combining marks, also none of those inside the Cyrillic and Japanese blocks, nor the soft hyphen.
    [TestCase(ValidationMode.PlayerName, "\u304b\u3099\u0438\u0483\u0489e\u0301\u5c71\u302a\u00ad\u309b",
              "\u304b\u0438e\u5c71\u309b")]
    [TestCase((ValidationMode)9, "abc", "")]
    public void EachModeKeepsConvertsOrRefuses(ValidationMode mode, string typed, string result)
    {
        Assert.AreEqual(result, Type(mode, typed));
    }

    [Test]
    public void APlayerNameRefusalIsToldByKind()
    {
        Type(ValidationMode.PlayerName, "ab\ue000");
        Assert.IsTrue(validator.refusedCharacter);
        Assert.IsFalse(validator.refusedLength);
        validator.refusedCharacter = false;
        Type(ValidationMode.PlayerName, "abcdefghijklm");
        Assert.IsFalse(validator.refusedCharacter);
        Assert.IsTrue(validator.refusedLength);
    }

    [Test]
    public void ADisabledValidatorAcceptsEverything()
    {
        validator.enabled = false;
        Assert.AreEqual("a!?", Type(ValidationMode.Integer, "a!?"));
    }

    [Test]
    public void TheLimitIsReachedByAnAcceptedCharacterOnly()
    {
        validator.mode = ValidationMode.Integer;
        validator.Validate("1234567", 'x');
        Assert.IsFalse(validator.reachedLimit, "refused");
        validator.Validate("1234567", '8');
        Assert.IsTrue(validator.reachedLimit);
        validator.Validate("123", '4');
        Assert.IsFalse(validator.reachedLimit);
    }

    [Test]
    public void TheValidatorFiltersTheFieldBesideIt()
    {
        var field = validator.gameObject.AddComponent<UITextInput>();
        validator.SendMessage("Start", null);
        Assert.IsNotNull(field.validator);
        validator.mode = ValidationMode.LowerAlphanumeric;
        Assert.AreEqual('q', field.validator("", 'Q'));
    }
}
}
