using System;
using System.Collections;
using System.Collections.Generic;

// Says whether `left` belongs after `right`: a result above 0 means it does.
public delegate int UIKitListCompare<T>(T left, T right);

// The toolkit's growable list. Its backing array and the number of elements in use are public, so that hot loops read
// items[0] .. items[count - 1] directly and the geometry code hands the array itself to a mesh. Clearing keeps the
// array, so per-frame buffers reach a steady size and stop allocating. Slots at and beyond `count` mean nothing. The
// array is shared with whoever took it through `items` or ToArray: a growth or shrink gives the list a new one and
// leaves the old one to its holders. Main thread only.
public class UIKitList<T> : IEnumerable<T>
{
    const int kFirstCapacity = 32;

    public T[] items;
    public int count;

    public T this[int index]
    {
        get { return items[index]; }
        set { items[index] = value; }
    }

    public UIKitListEnumerator<T> GetEnumerator()
    {
        return new UIKitListEnumerator<T>(this);
    }

    IEnumerator<T> IEnumerable<T>.GetEnumerator()
    {
        return GetEnumerator();
    }

    IEnumerator IEnumerable.GetEnumerator()
    {
        return GetEnumerator();
    }

    bool IsFull
    {
        get { return items == null || count == items.Length; }
    }

    void Grow()
    {
        int capacity = items == null ? kFirstCapacity : Math.Max(2 * items.Length, kFirstCapacity);
        var grown = new T[capacity];
        if (items != null && count > 0)
            items.CopyTo(grown, 0);
        items = grown;
    }

    public void Add(T item)
    {
        if (IsFull)
            Grow();
        items[count++] = item;
    }

    // An index at or past the end appends; a negative one is the caller's error and changes nothing.
    public void Insert(int index, T item)
    {
        if (index < 0)
            throw new ArgumentOutOfRangeException("index");
        if (IsFull)
            Grow();
        if (index >= count)
        {
            Add(item);
            return;
        }
        for (int i = count; i > index; --i)
            items[i] = items[i - 1];
        items[index] = item;
        ++count;
    }

    // By the element's own equality; null entries never match.
    public bool Contains(T item)
    {
        if (items == null)
            return false;
        for (int i = 0; i < count; ++i)
        {
            if (items[i] != null && items[i].Equals(item))
                return true;
        }
        return false;
    }

    // The first element equal to `item`; the others keep their order.
    public bool Remove(T item)
    {
        if (items == null)
            return false;
        EqualityComparer<T> comparer = EqualityComparer<T>.Default;
        for (int i = 0; i < count; ++i)
        {
            if (comparer.Equals(items[i], item))
            {
                RemoveAt(i);
                return true;
            }
        }
        return false;
    }

    public void RemoveAt(int index)
    {
        if (items == null || index < 0 || index >= count)
            return;
        --count;
        items[index] = default(T);
        for (int i = index; i < count; ++i)
            items[i] = items[i + 1];
    }

    // The last element, taken out; the default value when there is none.
    public T Pop()
    {
        if (items == null || count == 0)
            return default(T);
        T last = items[--count];
        items[count] = default(T);
        return last;
    }

    public void Clear()
    {
        count = 0;
    }

    public void ClearAndFree()
    {
        count = 0;
        items = null;
    }

    public void ShrinkToFit()
    {
        if (count == 0)
        {
            items = null;
            return;
        }
        if (count == items.Length)
            return;
        var exact = new T[count];
        Array.Copy(items, exact, count);
        items = exact;
    }

    // The backing array itself, cut to `count`; null for an empty list.
    public T[] ToArray()
    {
        ShrinkToFit();
        return items;
    }

    // Stable: elements that compare equal keep their order. Already sorted costs one pass.
    public void Sort(UIKitListCompare<T> compare)
    {
        bool changed = true;
        while (changed)
        {
            changed = false;
            for (int i = 1; i < count; ++i)
            {
                if (compare(items[i - 1], items[i]) > 0)
                {
                    T before = items[i - 1];
                    items[i - 1] = items[i];
                    items[i] = before;
                    changed = true;
                }
            }
        }
    }
}

// Walks a list forward, reading its live count and array at every step: what is added meanwhile is produced, and a
// removal at or before the current place skips the element that moves into it. It runs once.
public class UIKitListEnumerator<T> : IEnumerator<T>
{
    const int kBeforeFirst = 0;
    const int kProduced = 1;
    const int kFinished = -1;

    readonly UIKitList<T> list;
    int index;
    T current;
    int state = kBeforeFirst;

    public UIKitListEnumerator(UIKitList<T> list)
    {
        this.list = list;
    }

    public T Current
    {
        get { return current; }
    }

    object IEnumerator.Current
    {
        get { return current; }
    }

    public bool MoveNext()
    {
        int was = state;
        state = kFinished;
        if (was == kBeforeFirst)
        {
            if (list.items == null)
                return false;
            index = 0;
        }
        else if (was == kProduced)
        {
            ++index;
        }
        else
        {
            return false;
        }
        if (index >= list.count)
            return false;
        current = list.items[index];
        state = kProduced;
        return true;
    }

    public void Dispose()
    {
        state = kFinished;
    }

    public void Reset()
    {
        throw new NotSupportedException("A list is walked once; take a new enumerator");
    }
}
