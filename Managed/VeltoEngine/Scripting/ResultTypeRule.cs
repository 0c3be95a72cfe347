using System;

namespace VeltoEngineInternal
{
// Names of rules by which a method's result type follows from its arguments; only their names are used.
public enum ResultTypeRule
{
    SameAsArgument,
    ArrayOfArgument,
}

// Marks a method with the name of the rule that gives its result type.
public class ResultTypeRuleAttribute : Attribute
{
    readonly string ruleName;

    public ResultTypeRuleAttribute(ResultTypeRule rule)
    {
        ruleName = rule.ToString();
    }

    public ResultTypeRuleAttribute(string ruleName)
    {
        this.ruleName = ruleName;
    }

    public override string ToString()
    {
        return ruleName;
    }
}
}
