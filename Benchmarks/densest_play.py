"""What the play benchmarks share: the chart they play, the screen they play it on, and where Get Ready's START is."""

# Copper Sparrow's hard chart, the densest the game ships.
SONG, DIFFICULTY = 3, 2
WIDTH, HEIGHT = 607, 1080
# Display pixels over the tall layout's units (640 x 1136).
SCALE = HEIGHT / 1136
READY_START = (round(320 * SCALE), round((568 + 390 + 60) * SCALE))
