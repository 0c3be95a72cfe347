using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Json;
using System.Reflection;
using System.Text;

// The error of a JSON text that is no JSON, is nested too deeply, or does not fit the class asked for.
public sealed class JsonMappingException : Exception
{
    public JsonMappingException(string message) : base(message)
    {
    }
}

// Reply texts to records and back, over System.Json. A record is made with its parameterless constructor and each
// public instance field is set from the member of the same name; other members are skipped and fields without a
// member keep their values. Numbers fit integer, unsigned, floating and enum fields; arrays fit arrays and lists;
// objects fit records and maps with string keys. Anything else, and a document nested deeper than MaxDepth, raises
// JsonMappingException. Numbers are read and written in the invariant culture.
public static class JsonHelper
{
    public const int MaxDepth = 32;

    public static T FromJson<T>(string text)
    {
        return (T)Map(Parse(text), typeof(T), 0);
    }

    // The text must be a JSON array.
    public static T[] ArrayFromJson<T>(string text)
    {
        return (T[])Map(Parse(text), typeof(T[]), 0);
    }

    public static string ToJson(object value)
    {
        var text = new StringBuilder();
        Write(value, text, 0);
        return text.ToString();
    }

    static JsonValue Parse(string text)
    {
        if (text == null)
            throw new JsonMappingException("There is no reply text.");
        CheckDepth(text);
        try
        {
            JsonValue value = JsonValue.Parse(text);
            if (value == null)
                throw new JsonMappingException("The reply is a bare null.");
            return value;
        }
        catch (JsonMappingException)
        {
            throw;
        }
        catch (Exception error)
        {
            throw new JsonMappingException("The reply is not JSON: " + error.Message);
        }
    }

    // Counted over the text before the parser runs, so that no nesting can exhaust its stack.
    static void CheckDepth(string text)
    {
        int depth = 0;
        bool inString = false;
        for (int index = 0; index < text.Length; ++index)
        {
            char c = text[index];
            if (inString)
            {
                if (c == '\\')
                    ++index;
                else if (c == '"')
                    inString = false;
            }
            else if (c == '"')
                inString = true;
            else if (c == '[' || c == '{')
            {
                if (++depth > MaxDepth)
                    throw new JsonMappingException("The reply is nested more than " + MaxDepth + " levels deep.");
            }
            else if (c == ']' || c == '}')
                --depth;
        }
    }

    static object Map(JsonValue value, Type type, int depth)
    {
        if (depth > MaxDepth)
            throw new JsonMappingException("The reply is nested too deeply.");
        if (value == null)
            return type.IsValueType ? Activator.CreateInstance(type) : null;
        if (type == typeof(string))
            return value.JsonType == JsonType.String ? (string)value : Fail<string>(value, type);
        if (type == typeof(bool))
            return value.JsonType == JsonType.Boolean ? (bool)value : Fail<bool>(value, type);
        if (type.IsEnum)
            return Enum.ToObject(type, MapNumber(value, Enum.GetUnderlyingType(type)));
        if (type.IsPrimitive || type == typeof(decimal))
            return MapNumber(value, type);
        if (type.IsArray)
            return MapArray(value, type.GetElementType(), depth);
        if (type.IsGenericType && type.GetGenericTypeDefinition() == typeof(List<>))
        {
            Array items = MapArray(value, type.GetGenericArguments()[0], depth);
            var list = (IList)Activator.CreateInstance(type);
            foreach (object item in items)
                list.Add(item);
            return list;
        }
        if (type.IsGenericType && type.GetGenericTypeDefinition() == typeof(Dictionary<,>))
            return MapDictionary(value, type, depth);
        return MapRecord(value, type, depth);
    }

    static object MapNumber(JsonValue value, Type type)
    {
        if (value.JsonType != JsonType.Number)
            return Fail<object>(value, type);
        try
        {
            return Convert.ChangeType(value.ToString(), type, CultureInfo.InvariantCulture);
        }
        catch (Exception)
        {
            // A fraction for an integer field, or a number out of its range.
            return Fail<object>(value, type);
        }
    }

    static Array MapArray(JsonValue value, Type element, int depth)
    {
        if (value.JsonType != JsonType.Array)
            Fail<object>(value, element.MakeArrayType());
        var array = (JsonArray)value;
        Array result = Array.CreateInstance(element, array.Count);
        for (int index = 0; index < array.Count; ++index)
            result.SetValue(Map(array[index], element, depth + 1), index);
        return result;
    }

    static object MapDictionary(JsonValue value, Type type, int depth)
    {
        Type[] arguments = type.GetGenericArguments();
        if (arguments[0] != typeof(string))
            throw new JsonMappingException("Only maps with text keys can be read: " + type.Name);
        if (value.JsonType != JsonType.Object)
            Fail<object>(value, type);
        var map = (IDictionary)Activator.CreateInstance(type);
        foreach (KeyValuePair<string, JsonValue> member in (JsonObject)value)
            map[member.Key] = Map(member.Value, arguments[1], depth + 1);
        return map;
    }

    static object MapRecord(JsonValue value, Type type, int depth)
    {
        if (value.JsonType != JsonType.Object)
            Fail<object>(value, type);
        object record = Activator.CreateInstance(type);
        var members = (JsonObject)value;
        foreach (FieldInfo field in MappedFields(type))
        {
            JsonValue member;
            if (members.TryGetValue(field.Name, out member))
                field.SetValue(record, Map(member, field.FieldType, depth + 1));
        }
        return record;
    }

    static IEnumerable<FieldInfo> MappedFields(Type type)
    {
        foreach (FieldInfo field in type.GetFields(BindingFlags.Public | BindingFlags.Instance))
            if (!field.IsInitOnly && !field.IsLiteral && !field.IsDefined(typeof(NonSerializedAttribute), true))
                yield return field;
    }

    static T Fail<T>(JsonValue value, Type type)
    {
        throw new JsonMappingException("A JSON " + value.JsonType.ToString().ToLowerInvariant() +
                                       " does not fit " + type.Name + ".");
    }

    static void Write(object value, StringBuilder text, int depth)
    {
        if (depth > MaxDepth)
            throw new JsonMappingException("The record is nested too deeply to be written.");
        if (value == null)
        {
            text.Append("null");
            return;
        }
        Type type = value.GetType();
        if (value is string)
            text.Append(new JsonPrimitive((string)value).ToString());
        else if (value is bool)
            text.Append((bool)value ? "true" : "false");
        else if (type.IsEnum)
            text.Append(Convert.ToInt64(value, CultureInfo.InvariantCulture).ToString(CultureInfo.InvariantCulture));
        else if (value is float)
            text.Append(((float)value).ToString("R", CultureInfo.InvariantCulture));
        else if (value is double)
            text.Append(((double)value).ToString("R", CultureInfo.InvariantCulture));
        else if (type.IsPrimitive || value is decimal)
            text.Append(Convert.ToString(value, CultureInfo.InvariantCulture));
        else if (value is IDictionary)
        {
            text.Append('{');
            bool first = true;
            foreach (DictionaryEntry entry in (IDictionary)value)
            {
                if (!first)
                    text.Append(',');
                first = false;
                text.Append(new JsonPrimitive(Convert.ToString(entry.Key, CultureInfo.InvariantCulture)).ToString());
                text.Append(':');
                Write(entry.Value, text, depth + 1);
            }
            text.Append('}');
        }
        else if (value is IEnumerable)
        {
            text.Append('[');
            bool first = true;
            foreach (object item in (IEnumerable)value)
            {
                if (!first)
                    text.Append(',');
                first = false;
                Write(item, text, depth + 1);
            }
            text.Append(']');
        }
        else
        {
            text.Append('{');
            bool first = true;
            foreach (FieldInfo field in MappedFields(type))
            {
                if (!first)
                    text.Append(',');
                first = false;
                text.Append(new JsonPrimitive(field.Name).ToString()).Append(':');
                Write(field.GetValue(value), text, depth + 1);
            }
            text.Append('}');
        }
    }
}
