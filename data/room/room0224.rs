# File 224: singer 1's own idle script, for the room of singer 1: the
# singer's own motion set 1 (loaded under list id 1), favourite faces, a
# hand pose and a sound, and a camera that swings in from the side.
start
model 0 -1 0
model 1 -1 1
motion-set 0 1 1
sound-load 7
end-start
free-camera 0
camera-mode 2
visible 0 1
visible 1 1
position 0 3 0 -5
rotation 0 0 -140 0
position 1 -3 0 -8
rotation 1 0 70 0
motion 0 1 1 0
motion 1 0 0 0
expression 0 2
camera-eye 13 8 11
camera-target 3 4.5 -5
fade-in -1 0.5
wait 1
camera-eye-move 3 1 6.8 7
motion 0 1 2 0.3
part-shape-0 0 1
part-shape-1 0 4
expression 0 7
sound-play 7
wait 2
motion 0 1 3 0.3
mouth 0 1 0.2
blink 0 0 0.15
wait 1.5
turn 0 1 0 -110 0
motion 1 0 1 0.3
expression 0 13
mouth 0 8 0.2
wait 1.5
motion 0 1 4 0.3
part-shape-0 0 8
part-shape-1 0 8
wait 1
motion 0 0 0 0.4
wait 1
