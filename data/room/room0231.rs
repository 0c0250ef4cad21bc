# File 231: singer 8's own idle script, for the room of singer 8: the
# singer's own motion set 8 (loaded under list id 1), favourite faces, a
# hand pose and a sound, and a camera that swings in from the side.
start
model 0 -1 0
model 1 -1 1
motion-set 0 1 8
sound-load 6
end-start
free-camera 0
camera-mode 2
visible 0 1
visible 1 1
position 0 0 0 6
rotation 0 0 140 0
position 1 -6 0 3
rotation 1 0 -70 0
motion 0 1 8 0
motion 1 0 0 0
expression 0 16
camera-eye 10 8 22
camera-target 0 4.5 6
fade-in -1 0.5
wait 1
camera-eye-move 3 -2 6.8 18
motion 0 1 0 0.3
part-shape-0 0 0
part-shape-1 0 3
expression 0 0
sound-play 6
wait 2
motion 0 1 1 0.3
mouth 0 0 0.2
blink 0 0 0.15
wait 1.5
turn 0 1 0 170 0
motion 1 0 0 0.3
expression 0 13
mouth 0 8 0.2
wait 1.5
motion 0 1 2 0.3
part-shape-0 0 8
part-shape-1 0 8
wait 1
motion 0 0 0 0.4
wait 1
