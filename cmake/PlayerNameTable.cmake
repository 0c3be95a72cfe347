# velto_generate_name_table(TABLE HEADER SCRIPT): the one table of what a player's name may hold, made at configure
# time into a C++ header for the game server (kNameCharacterSpans) and a C# part of PlayerNameRule for the game
# (kSpans). A line of the table is "FIRST LAST what they hold" in hexadecimal; lines starting with "#" and empty lines
# are comments. Spans must rise and not overlap. Editing the table runs the configuration again.
function(velto_generate_name_table table header script)
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
    file(STRINGS ${table} lines)
    file(RELATIVE_PATH source ${PROJECT_SOURCE_DIR} ${table})
    set(cppSpans "")
    set(csSpans "")
    set(previous -1)
    set(number 0)
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        if(line MATCHES "^[ \t]*(#.*)?$")
            continue()
        endif()
        if(NOT line MATCHES "^([0-9A-Fa-f]+)[ \t]+([0-9A-Fa-f]+)([ \t]|$)")
            message(FATAL_ERROR "${source}:${number}: expected the first and the last code point of a span")
        endif()
        math(EXPR first "0x${CMAKE_MATCH_1}")
        math(EXPR last "0x${CMAKE_MATCH_2}")
        if(first GREATER last OR first LESS_EQUAL previous OR last GREATER 65535)
            message(FATAL_ERROR "${source}:${number}: a span must rise after the one before it and end in the "
                                "first plane")
        endif()
        set(previous ${last})
        math(EXPR first "${first}" OUTPUT_FORMAT HEXADECIMAL)
        math(EXPR last "${last}" OUTPUT_FORMAT HEXADECIMAL)
        string(APPEND cppSpans "    {${first}, ${last}},\n")
        string(APPEND csSpans "        ${first}, ${last},\n")
    endforeach()
    if(cppSpans STREQUAL "")
        message(FATAL_ERROR "${source}: the table holds no span")
    endif()
    file(CONFIGURE OUTPUT ${header} @ONLY CONTENT "#pragma once

// Made by the build from ${source}:
// the spans of code points a player's name may hold.
struct NameCharacterSpan
{
    char32_t first;
    char32_t last;
};

inline constexpr NameCharacterSpan kNameCharacterSpans[] = {
${cppSpans}};
")
    file(CONFIGURE OUTPUT ${script} @ONLY CONTENT "// Made by the build from ${source}:
// the spans of code points a player's name may hold, as pairs of the first and the last.
public static partial class PlayerNameRule
{
    static readonly int[] kSpans = {
${csSpans}    };
}
")
endfunction()
