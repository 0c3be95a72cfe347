using System;
using VeltoEngine;

// The reply pattern of list replies: the text is first read as an array of records, and when that fails as one
// object of the list class, the shape of an error reply.
public static class ListReply
{
    public static TList ParseText<TList, TItem>(string text, Func<TItem[], TList> wrap) where TList : MorikAPIResponse
    {
        TItem[] items;
        try
        {
            items = JsonHelper.ArrayFromJson<TItem>(text);
        }
        catch (JsonMappingException)
        {
            return JsonHelper.FromJson<TList>(text);
        }
        return wrap(items);
    }
}
