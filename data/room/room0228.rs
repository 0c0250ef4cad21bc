# File 228: singer 5's own idle script, for the room of singer 5: the
# singer's own motion set 5 (loaded under list id 1), favourite faces, a
# hand pose and a sound, and a camera that swings in from the side.
start
model 0 -1 0
model 1 -1 1
motion-set 0 1 5
sound-load 27
end-start
free-camera 0
camera-mode 2
visible 0 1
visible 1 1
position 0 1 0 -3
rotation 0 0 20 0
position 1 -5 0 -6
rotation 1 0 -10 0
motion 0 1 5 0
motion 1 0 0 0
expression 0 10
camera-eye 11 8 13
camera-target 1 4.5 -3
fade-in -1 0.5
wait 1
camera-eye-move 3 -1 6.8 9
motion 0 1 6 0.3
part-shape-0 0 5
part-shape-1 0 0
expression 0 15
sound-play 27
wait 2
motion 0 1 7 0.3
mouth 0 5 0.2
blink 0 0 0.15
wait 1.5
turn 0 1 0 50 0
motion 1 0 5 0.3
expression 0 4
mouth 0 8 0.2
wait 1.5
motion 0 1 8 0.3
part-shape-0 0 8
part-shape-1 0 8
wait 1
motion 0 0 0 0.4
wait 1
