# Helpers of the scripts that look at the program's flat toolbar on the screen. Source
# it after lib.sh.

shot() { import -window root "$E2E_TMP/screen.png" 2>/dev/null; }

# bar_client: "X Y" of the toolbar's client area on the screen, found by its gripper:
# a highlight column with a shadow column two pixels right of it, 2 pixels in from the
# bar's left and top; the client area starts 7 pixels in and 2 down.
bar_client() {
  shot
  python3 - "$E2E_TMP/screen.png" <<'PY'
import subprocess, sys
ppm = subprocess.run(["convert", sys.argv[1], "ppm:-"], capture_output=True, check=True).stdout
parts = ppm.split(maxsplit=4)
w, h, data = int(parts[1]), int(parts[2]), parts[4]
px = lambda x, y: tuple(data[3 * (y * w + x):3 * (y * w + x) + 3])
white, shadow, face = (255, 255, 255), (128, 128, 128), (192, 192, 192)
for y in range(h - 20):
    for x in range(w - 3):
        if px(x, y) == white and px(x + 1, y) == white and \
           all(px(x, y + d) == white and px(x + 1, y + d) == face and px(x + 2, y + d) == shadow
               for d in range(1, 18)):
            print(x - 2 + 7, y - 2 + 2); sys.exit()
print("none")
PY
}
