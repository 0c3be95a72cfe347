// The dictionary that a remote notification carries, as the device hands it over: JSON text read into a tree of
// values. Objects keep their keys in the order of the text; a later duplicate key replaces the earlier value. Values
// own their children. Any thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class NotificationPayload
{
public:
    enum class Kind
    {
        Null,
        Boolean,
        Number,
        String,
        Array,
        Object,
    };
    using Member = std::pair<std::string, NotificationPayload>;

    NotificationPayload() = default;
    static NotificationPayload MakeBoolean(bool value);
    static NotificationPayload MakeNumber(double value);
    static NotificationPayload MakeString(std::string value);
    static NotificationPayload MakeArray();
    static NotificationPayload MakeObject();

    // Reads JSON text; empty on success, else what is wrong and where.
    static std::string Parse(std::string_view text, NotificationPayload& payload);

    Kind GetKind() const { return m_Kind; }
    bool IsObject() const { return m_Kind == Kind::Object; }
    bool GetBoolean() const { return m_Boolean; }
    double GetNumber() const { return m_Number; }
    const std::string& GetString() const { return m_String; }
    const std::vector<NotificationPayload>& GetElements() const { return m_Elements; }
    const std::vector<Member>& GetMembers() const { return m_Members; }

    // Null when there is no such member or this is no object.
    const NotificationPayload* Find(std::string_view key) const;
    // Replaces the value of a member of that key, or adds one at the end.
    void Set(std::string key, NotificationPayload value);
    void Append(NotificationPayload value) { m_Elements.push_back(std::move(value)); }

    bool operator==(const NotificationPayload& other) const = default;

private:
    Kind m_Kind = Kind::Null;
    bool m_Boolean = false;
    double m_Number = 0.0;
    std::string m_String;
    std::vector<NotificationPayload> m_Elements;
    std::vector<Member> m_Members;
};
