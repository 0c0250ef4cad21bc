# File 227: singer 4's own idle script, for the room of singer 4: the
# singer's own motion set 4 (loaded under list id 1), favourite faces, a
# hand pose and a sound, and a camera that swings in from the side.
start
model 0 -1 0
model 1 -1 1
motion-set 0 1 4
sound-load 22
end-start
free-camera 0
camera-mode 2
visible 0 1
visible 1 1
position 0 -5 0 6
rotation 0 0 -20 0
position 1 1 0 3
rotation 1 0 10 0
motion 0 1 4 0
motion 1 0 0 0
expression 0 8
camera-eye 5 8 22
camera-target -5 4.5 6
fade-in -1 0.5
wait 1
camera-eye-move 3 -7 6.8 18
motion 0 1 5 0.3
part-shape-0 0 4
part-shape-1 0 7
expression 0 13
sound-play 22
wait 2
motion 0 1 6 0.3
mouth 0 4 0.2
blink 0 0 0.15
wait 1.5
turn 0 1 0 10 0
motion 1 0 4 0.3
expression 0 1
mouth 0 8 0.2
wait 1.5
motion 0 1 7 0.3
part-shape-0 0 8
part-shape-1 0 8
wait 1
motion 0 0 0 0.4
wait 1
