#!/usr/bin/env python3
"""One song in the game built with the thread sanitiser, under replay against the local game server, from a
registered player's installation: the title, home, song select, song-ready and play, where nobody touches, so that
the life runs out into the result screen; then home again. The loading thread, the mixer, the web transfers, the
job workers and the script runtime's threads all run as in a play. A report of the sanitiser fails the test, as does
an error in the log.

    thread_sanitised_play_tests.py PATH_TO_MORIK PATH_TO_GAME_SERVER CONTENT_FOLDER

The play needs no suppressions: the script runtime is not instrumented, and its own threads and collector report
nothing.
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# The song screens' tests take the paths off the command line as they are imported.
import song_screens_tests  # noqa: E402
from song_screens_tests import GAME, SETTLE, Screen, tap, title_to_song_select  # noqa: E402
import local_server  # noqa: E402

DIALOG_OK = (320, 600)
REPORT = "WARNING: ThreadSanitizer:"


class ThreadSanitisedPlayTests(song_screens_tests.SongScreensTests):
    # The installation and the server come from the song screens' tests; their own walks are not run here.
    test_a_player_plays_a_downloaded_song_and_visits_the_song_screens_at_640_by_960 = None
    test_a_player_plays_a_downloaded_song_and_visits_the_song_screens_at_640_by_1136 = None
    test_song_select_appears_whole_turns_by_its_dial_and_the_ranking_scrolls = None
    test_song_select_keeps_the_chosen_song_and_the_lists_mark_their_tabs_and_lead_back = None

    def test_a_song_from_the_title_to_its_result_runs_without_a_report(self):
        home = os.path.join(self.folder, "home")
        self.install(home)
        s = Screen(960)
        lines = title_to_song_select(s)
        tap(lines, s.at(-236, 170), 20)                     # the left jacket: the song beside First Light
        tap(lines, s.at(150, -290), 400)                    # play: song-ready, which downloads the song
        lines.append(SETTLE)
        # Start, and again in case the song-ready screen was still getting ready; in play it is a note's tap.
        tap(lines, s.at(0, -390, -60), 200)
        tap(lines, s.at(0, -390, -60), 60)
        lines.append("wait 1500")                           # nobody plays: the life runs out and the result comes
        lines.append(SETTLE)
        tap(lines, DIALOG_OK, 300)                          # a new best's message, when the start's tap was a hit
        tap(lines, s.at(-150, -430, -60), 300)              # the result's home
        lines.append(SETTLE)
        code, log = local_server.run_game(GAME, home, os.path.join(home, "run.replay"), "\n".join(lines) + "\nquit\n",
                                          self.url, timeout=1500)
        # The first report whole, with its stacks.
        self.assertNotIn(REPORT, log, log[log.find(REPORT):][:8000])
        local_server.check_exit(code, log)
        self.assert_no_errors(log)
        self.assertEqual(1, log.count("api/score"), "the play reached the result, which sent its score")


if __name__ == "__main__":
    import unittest_main
    unittest_main.main()
