"""Reads the numbers the game draws in its screenshots: each glyph is matched against the same characters drawn
by librsvg and cairo in the font the game uses, compared as masks on a small grid."""
import ctypes

_rsvg = ctypes.CDLL("librsvg-2.so.2")
_cairo = ctypes.CDLL("libcairo.so.2")
_rsvg.rsvg_handle_new_from_data.restype = ctypes.c_void_p
_rsvg.rsvg_handle_new_from_data.argtypes = [ctypes.c_char_p, ctypes.c_size_t, ctypes.c_void_p]
_rsvg.rsvg_handle_render_cairo.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
_cairo.cairo_image_surface_create.restype = ctypes.c_void_p
_cairo.cairo_image_surface_create.argtypes = [ctypes.c_int, ctypes.c_int, ctypes.c_int]
_cairo.cairo_create.restype = ctypes.c_void_p
_cairo.cairo_create.argtypes = [ctypes.c_void_p]
_cairo.cairo_surface_flush.argtypes = [ctypes.c_void_p]
_cairo.cairo_image_surface_get_data.restype = ctypes.POINTER(ctypes.c_ubyte)
_cairo.cairo_image_surface_get_data.argtypes = [ctypes.c_void_p]
_cairo.cairo_image_surface_get_stride.argtypes = [ctypes.c_void_p]
GRID = (10, 14)


def _render(character, family="DejaVu Sans", size=96):
    """The coverage mask of one character: rows of booleans."""
    width, height = size * 2, size * 2
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}">'
           f'<text x="{size // 2}" y="{size * 3 // 2}" font-family="{family}" font-size="{size}" fill="#fff">'
           f'{character}</text></svg>').encode()
    handle = _rsvg.rsvg_handle_new_from_data(svg, len(svg), None)
    surface = _cairo.cairo_image_surface_create(0, width, height)
    context = _cairo.cairo_create(surface)
    _rsvg.rsvg_handle_render_cairo(handle, context)
    _cairo.cairo_surface_flush(surface)
    data, stride = _cairo.cairo_image_surface_get_data(surface), _cairo.cairo_image_surface_get_stride(surface)
    return [[data[y * stride + x * 4 + 3] > 127 for x in range(width)] for y in range(height)]


def _shape(mask):
    """(aspect ratio, the mask's bounding box on the grid as coverage fractions)."""
    points = [(y, x) for y, row in enumerate(mask) for x, on in enumerate(row) if on]
    top, bottom = min(y for y, _ in points), max(y for y, _ in points) + 1
    left, right = min(x for _, x in points), max(x for _, x in points) + 1
    cells = []
    for gy in range(GRID[1]):
        for gx in range(GRID[0]):
            y0, y1 = top + (bottom - top) * gy / GRID[1], top + (bottom - top) * (gy + 1) / GRID[1]
            x0, x1 = left + (right - left) * gx / GRID[0], left + (right - left) * (gx + 1) / GRID[0]
            ys = range(int(y0), max(int(y0) + 1, int(y1)))
            xs = range(int(x0), max(int(x0) + 1, int(x1)))
            cells.append(sum(mask[y][x] for y in ys for x in xs) / (len(ys) * len(xs)))
    return (right - left) / (bottom - top), cells


_templates = {}


def read_text(rows, box, characters="0123456789", threshold=160):
    """The characters drawn in white within box = (left, top, right, bottom) of an RGB screenshot (rows of bytes
    from the top), read left to right; glyphs are the runs of columns holding bright pixels."""
    left, top, right, bottom = box
    mask = [[min(rows[y][x * 3:x * 3 + 3]) > threshold for x in range(left, right)] for y in range(top, bottom)]
    columns = [any(mask[y][x] for y in range(len(mask))) for x in range(right - left)]
    runs, start = [], None
    for x, on in enumerate(columns + [False]):
        if on and start is None:
            start = x
        elif not on and start is not None:
            runs.append((start, x))
            start = None
    for character in characters:
        if character not in _templates:
            _templates[character] = _shape(_render(character))
    text = ""
    for x0, x1 in runs:
        glyph = [row[x0:x1] for row in mask]
        glyph = [row for row in glyph if any(row)]
        if len(glyph) < 4:
            continue
        aspect, cells = _shape(glyph)

        def distance(character):
            t_aspect, t_cells = _templates[character]
            return sum(abs(a - b) for a, b in zip(cells, t_cells)) / len(cells) + abs(aspect - t_aspect)
        text += min(characters, key=distance)
    return text
