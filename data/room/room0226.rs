# File 226: singer 3's own idle script, for the room of singer 3: the
# singer's own motion set 3 (loaded under list id 1), favourite faces, a
# hand pose and a sound, and a camera that swings in from the side.
start
model 0 -1 0
model 1 -1 1
motion-set 0 1 3
sound-load 17
end-start
free-camera 0
camera-mode 2
visible 0 1
visible 1 1
position 0 5 0 5
rotation 0 0 -60 0
position 1 -1 0 2
rotation 1 0 30 0
motion 0 1 3 0
motion 1 0 0 0
expression 0 6
camera-eye 15 8 21
camera-target 5 4.5 5
fade-in -1 0.5
wait 1
camera-eye-move 3 3 6.8 17
motion 0 1 4 0.3
part-shape-0 0 3
part-shape-1 0 6
expression 0 11
sound-play 17
wait 2
motion 0 1 5 0.3
mouth 0 3 0.2
blink 0 0 0.15
wait 1.5
turn 0 1 0 -30 0
motion 1 0 3 0.3
expression 0 19
mouth 0 8 0.2
wait 1.5
motion 0 1 6 0.3
part-shape-0 0 8
part-shape-1 0 8
wait 1
motion 0 0 0 0.4
wait 1
